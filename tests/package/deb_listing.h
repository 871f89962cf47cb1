// SPDX-License-Identifier: MIT
#pragma once
// What a .deb holds, read the way dpkg reads it: the ar archive's own
// members, and the entries of its control and data tarballs, each with the
// mode, owner and time it would be unpacked with.
#include <QList>
#include <QString>

namespace packagetest {

struct DebEntry {
    QString mode;      // as ls shows it: "drwxr-xr-x", "-rw-r--r--"
    QString owner;     // "uid/gid"
    qint64 mtime = 0;  // seconds since 1970, UTC
    QString path;      // "./usr/games/tumblewick"
    bool isDir() const { return mode.startsWith(QLatin1Char('d')); }
};

// The ar members (debian-binary, control.tar.*, data.tar.*) from their
// headers; mode as ls would show a regular file of that mode.
bool ArMembers(const QString& deb, QList<DebEntry>* members, QString* error);

// The entries of the control ("control") or data ("data") tarball.
bool TarEntries(const QString& deb, const QString& which, QList<DebEntry>* entries, QString* error);

}  // namespace packagetest
