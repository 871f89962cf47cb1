// SPDX-License-Identifier: MIT
#include "harness/builds.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include "harness/tools.h"

namespace harness {

// Supplies the paths compiled in for the built game and its pictures, and installs that build into
// a temporary prefix. Install takes a lock, runs cmake, then checks that the program and two
// pictures arrived, stopping at the first failure with the reason in *error. Program() and the
// class's PictureDir() name files that exist only after it has returned true.
QString BuiltProgram() { return QStringLiteral(TUMBLEWICK_PROGRAM); }
QString BuildDir() { return QStringLiteral(TUMBLEWICK_BUILD_DIR); }
QString PictureDir() { return QStringLiteral(TUMBLEWICK_PICTURES_DIR); }

bool InstalledCopy::Install(QString* error) {
    if (!prefix_.isValid()) {
        *error = QStringLiteral("no temporary prefix: ") + prefix_.errorString();
        return false;
    }
    // `cmake --install` rewrites install_manifest.txt in the build folder, so
    // test programs running side by side take turns.
    const QByteArray key = QCryptographicHash::hash(BuildDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QLockFile lock(QDir::temp().filePath(QStringLiteral("tumblewick-install-%1.lock").arg(QString::fromLatin1(key))));
    // Zero turns off expiry by age: an install may take 120 s, longer than QLockFile's default of
    // 30 s, and must keep its lock throughout.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(180000)) {
        *error = QStringLiteral("could not take the install lock");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited DESTDIR would be put in front of the prefix, and the files would land outside
    // it.
    env.remove(QStringLiteral("DESTDIR"));
    const ToolResult r =
        RunTool(QStringLiteral(TUMBLEWICK_CMAKE),
                {QStringLiteral("--install"), BuildDir(), QStringLiteral("--prefix"), Prefix()}, env, 120000);
    if (!r.ok()) {
        *error = QStringLiteral("cmake --install: ") + r.describe();
        return false;
    }
    // PictureDir() here is the class's own, under the prefix, not the build's.
    for (const QString& file :
         {Program(), PictureDir() + QStringLiteral("/dancing.bmp"), PictureDir() + QStringLiteral("/dancing2.bmp")}) {
        if (!QFileInfo::exists(file)) {
            *error = QStringLiteral("the install left out ") + file;
            return false;
        }
    }
    return true;
}

}  // namespace harness
