// SPDX-License-Identifier: MIT
#include "harness/unprivileged_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace harness {
namespace {

// Runs work as the user nobody when the tests run as root, and makes copies of files that this
// user can reach. Prepare settles the user's ids and hands it folders in a scratch folder; Command
// then builds command lines from those ids, so it needs Prepare first. The copying functions keep
// no state and set modes that let every user read, or also run, the result.
constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

}  // namespace

QString UnprivilegedUser::Who() {
    return Switches() ? QStringLiteral("nobody") : QStringLiteral("the user running the tests");
}

bool UnprivilegedUser::Switches() { return ::geteuid() == 0; }

bool UnprivilegedUser::Prepare(const QString& scratch, QString* error) {
    switchUser_ = Switches();
    // Without a switch these are the caller's own ids, so the chown below changes nothing on
    // folders it has just made.
    uid_ = ::getuid();
    gid_ = ::getgid();
    if (switchUser_) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            *error = QStringLiteral("no user nobody to run the desktop as");
            return false;
        }
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
    }
    if (::chmod(QFile::encodeName(scratch).constData(), 0755) != 0) {
        *error = QStringLiteral("could not open up ") + scratch;
        return false;
    }
    const QDir dir(scratch);
    // mkpath would make home on the way to home/.config, but only a folder named here is handed
    // over, so home is listed on its own.
    for (const char* sub : {"run", "home", "home/.config"}) {
        const QString path = dir.filePath(QLatin1String(sub));
        const QByteArray name = QFile::encodeName(path);
        // run becomes XDG_RUNTIME_DIR, which the XDG standard wants open to its owner alone.
        if (!dir.mkpath(QLatin1String(sub)) || ::chown(name.constData(), uid_, gid_) != 0 ||
            ::chmod(name.constData(), QLatin1String(sub) == QLatin1String("run") ? 0700 : 0755) != 0) {
            *error = QStringLiteral("could not make %1 for the desktop's user").arg(path);
            return false;
        }
    }
    return true;
}

QStringList UnprivilegedUser::Command(const QString& program, const QStringList& args) const {
    if (!switchUser_) return QStringList{program} + args;
    // setpriv sets the death signal again after the change of user, which
    // would otherwise clear it.
    return QStringList{QStringLiteral("setpriv"),
                       QStringLiteral("--reuid=%1").arg(uid_),
                       QStringLiteral("--regid=%1").arg(gid_),
                       QStringLiteral("--clear-groups"),
                       QStringLiteral("--pdeathsig"),
                       QStringLiteral("KILL"),
                       QStringLiteral("--"),
                       program} +
           args;
}

bool CopyReachable(const QString& from, const QString& to, bool runnable, QString* error) {
    // QFile::copy refuses to overwrite, so an old copy goes first; the mode is set afterwards
    // because the copy takes on the source's.
    QFile::remove(to);
    if (!QFile::copy(from, to) || !QFile::setPermissions(to, runnable ? kRunnable : kReadable)) {
        *error = QStringLiteral("could not copy %1 to %2").arg(from, to);
        return false;
    }
    return true;
}

bool CopyFolderReachable(const QString& from, const QString& to, const QString& root, QString* error) {
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("could not make ") + to;
        return false;
    }
    // With `to` at /s/a/b and root at /s this opens /s/a/b, /s/a and /s, then breaks. A user needs
    // the execute bit on each folder on the way to enter it. The break also ends the walk where
    // root is /, whose parent is itself.
    for (QString up = QDir::cleanPath(to); up.startsWith(QDir::cleanPath(root)); up = QFileInfo(up).path()) {
        QFile::setPermissions(up, kRunnable);
        if (up == QDir::cleanPath(root)) break;
    }
    const QDir source(from);
    // Files only: subfolders of `from` are not copied.
    for (const QString& name : source.entryList(QDir::Files))
        if (!CopyReachable(source.filePath(name), to + QLatin1Char('/') + name, false, error)) return false;
    return true;
}

QString CopyGameReachable(const QString& folder, const QString& source, const QString& pictureDir, QString* error) {
    const QString bin = folder + QStringLiteral("/bin");
    const QString share = QDir::cleanPath(bin + QStringLiteral("/") + QStringLiteral(TUMBLEWICK_PICTURE_FOLDER));
    if (!QDir().mkpath(bin) || !QDir().mkpath(share)) {
        *error = QStringLiteral("could not make a folder for the game's copy");
        return {};
    }
    for (QString up = share; up.startsWith(folder); up = QFileInfo(up).path()) QFile::setPermissions(up, kRunnable);
    // bin need not lie on the way from share up to folder, so it is opened by itself.
    QFile::setPermissions(bin, kRunnable);
    const QString program = bin + QStringLiteral("/tumblewick");
    if (!CopyReachable(source, program, true, error)) return {};
    const QDir pictures(pictureDir);
    for (const QString& name : pictures.entryList(QDir::Files))
        if (!CopyReachable(pictures.filePath(name), share + QStringLiteral("/") + name, false, error)) return {};
    return program;
}

}  // namespace harness
