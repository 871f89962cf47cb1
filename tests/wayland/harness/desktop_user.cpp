// SPDX-License-Identifier: MIT
#include "harness/desktop_user.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace waylandtest {

// Settles which user the desktop runs as and builds the command lines that run programs as that
// user. Prepare must come first, because Command reads the ids and the switch flag it stores;
// until then Command returns the program unchanged. The scratch folder is opened to 0755 so the
// other user can pass through it, and home is made before home/.config so that each folder gets
// its owner and not just the deepest one. On a failure Prepare fills error and returns false,
// leaving behind whatever it has already made.
bool DesktopUser::Prepare(const QString& scratch, QString* error) {
    switchUser_ = ::geteuid() == 0;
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
    for (const char* sub : {"run", "home", "home/.config"}) {
        const QString path = dir.filePath(QLatin1String(sub));
        const QByteArray name = QFile::encodeName(path);
        if (!dir.mkpath(QLatin1String(sub)) || ::chown(name.constData(), uid_, gid_) != 0 ||
            ::chmod(name.constData(), QLatin1String(sub) == QLatin1String("run") ? 0700 : 0755) != 0) {
            *error = QStringLiteral("could not make %1 for the desktop's user").arg(path);
            return false;
        }
    }
    return true;
}

QStringList DesktopUser::Command(const QString& program, const QStringList& args) const {
    if (!switchUser_) return QStringList{program} + args;
    // setpriv sets the death signal again after the change of user, which
    // would otherwise clear it.
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid_), QStringLiteral("--regid=%1").arg(gid_),
                       QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig"), QStringLiteral("KILL"),
                       QStringLiteral("--"), program} +
           args;
}

}  // namespace waylandtest
