// SPDX-License-Identifier: MIT
#pragma once
// The one way a test runs something as another user. Compositors will not
// run as root, and root reads every file whatever its mode, so a test
// running as root hands such work to nobody. Nobody may not reach the build
// tree (a clone under /root, or in any folder only its owner may enter), so
// whatever nobody runs or reads is copied first into a scratch folder that
// user may enter.
#include <QString>
#include <QStringList>

namespace harness {

class UnprivilegedUser {
public:
    // Whether work handed to the user really changes user: only as root.
    static bool Switches();
    // Who that work runs as, in words: "nobody", or the user running the
    // tests where it does not switch.
    static QString Who();

    // Opens `scratch` for the user and makes run/ (0700, the user's),
    // home/ and home/.config in it.
    bool Prepare(const QString& scratch, QString* error);
    // The command line that runs program with args as the user.
    QStringList Command(const QString& program, const QStringList& args) const;

private:
    bool switchUser_ = false;
    unsigned uid_ = 0, gid_ = 0;
};

// Copies the file `from` to `to`, readable (and, if `runnable`, runnable)
// by every user.
bool CopyReachable(const QString& from, const QString& to, bool runnable, QString* error);
// Copies every file of the folder `from` into `to` (made if need be), and
// opens `to` and each folder above it up to `root` for every user.
bool CopyFolderReachable(const QString& from, const QString& to, const QString& root, QString* error);
// Copies the game `program` into `folder`, with the pictures of
// `pictureDir` beside it as the build lays them out, where every user may
// run it; the copy's path, or empty with *error said.
QString CopyGameReachable(const QString& folder, const QString& program, const QString& pictureDir, QString* error);

}  // namespace harness
