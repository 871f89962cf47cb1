// SPDX-License-Identifier: MIT
#pragma once
// The user a private desktop runs as. Compositors will not run as root, so
// a harness running as root hands the desktop and its clients to nobody,
// in a scratch folder that user may enter, with a runtime folder (0700)
// and a home of its own.
#include <QString>
#include <QStringList>

namespace waylandtest {

class DesktopUser {
public:
    // Opens `scratch` for the user and makes run/ and home/ in it.
    bool Prepare(const QString& scratch, QString* error);
    // The command line that runs program with args as the user.
    QStringList Command(const QString& program, const QStringList& args) const;

private:
    bool switchUser_ = false;
    unsigned uid_ = 0, gid_ = 0;
};

}  // namespace waylandtest
