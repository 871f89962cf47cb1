// SPDX-License-Identifier: MIT
#include "deb_listing.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include "harness/tools.h"

namespace packagetest {

namespace {

// Lists a Debian package at two levels, with one kind of record for both. ArMembers parses the
// outer ar archive's bytes itself and has LsMode spell out the permissions, while TarEntries
// leaves the inner tarballs to dpkg-deb and tar and parses the text they print. Both append to the
// caller's list; after a failure it may already hold the entries read before the fault.
QString LsMode(uint mode) {
    QString s = QStringLiteral("-rwxrwxrwx");
    // Bit 0 is the owner's read permission (0400) and bit 8 the others' execute (0001): 0644 loses
    // bits 2, 4, 5, 7 and 8, which leaves -rw-r--r--.
    for (int bit = 0; bit < 9; ++bit)
        if (!(mode & (1u << (8 - bit)))) s[bit + 1] = QLatin1Char('-');
    return s;
}

}  // namespace

bool ArMembers(const QString& deb, QList<DebEntry>* members, QString* error) {
    QFile file(deb);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = deb + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("!<arch>\n")) {
        *error = deb + QStringLiteral(" is not an ar archive");
        return false;
    }
    // Each member: a 60-byte text header (name 16, mtime 12, uid 6, gid 6,
    // mode 8 in octal, size 10, "`\n"), then its data padded to even length.
    qsizetype at = 8;
    while (at < bytes.size()) {
        // Near the end of the file mid() returns fewer than 60 bytes; the size check below turns
        // such a stump into an error.
        const QByteArray header = bytes.mid(at, 60);
        bool ok[5];
        DebEntry m;
        m.path = QString::fromLatin1(header.left(16)).trimmed();
        m.mtime = header.mid(16, 12).trimmed().toLongLong(&ok[0]);
        const int uid = header.mid(28, 6).trimmed().toInt(&ok[1]);
        const int gid = header.mid(34, 6).trimmed().toInt(&ok[2]);
        const uint mode = header.mid(40, 8).trimmed().toUInt(&ok[3], 8);
        const qint64 size = header.mid(48, 10).trimmed().toLongLong(&ok[4]);
        if (header.size() != 60 || !header.endsWith("`\n") || !(ok[0] && ok[1] && ok[2] && ok[3] && ok[4])) {
            *error = QStringLiteral("%1: a broken ar header at byte %2").arg(deb).arg(at);
            return false;
        }
        m.owner = QStringLiteral("%1/%2").arg(uid).arg(gid);
        m.mode = LsMode(mode);
        if ((mode & 0170000) != 0100000) m.mode[0] = QLatin1Char('?');  // not a regular file
        *members << m;
        // An odd size has one padding byte after it: 5 bytes of data move on by 66, 4 bytes by 64.
        at += 60 + size + size % 2;
    }
    return true;
}

bool TarEntries(const QString& deb, const QString& which, QList<DebEntry>* entries, QString* error) {
    const QString part =
        which == QStringLiteral("control") ? QStringLiteral("--ctrl-tarfile") : QStringLiteral("--fsys-tarfile");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With TZ set tar prints UTC times, which the parsing below counts on, and the C locale keeps
    // the layout of the listing fixed.
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // The path travels as $1, so spaces or quotes in it are not read as shell text. With pipefail
    // a failing dpkg-deb fails the whole pipe, even if tar ends well.
    const harness::ToolResult r =
        harness::RunTool(QStringLiteral("bash"),
                         {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                          QStringLiteral("dpkg-deb %1 \"$1\" | tar -tv --numeric-owner --full-time -f -").arg(part),
                          QStringLiteral("bash"), deb},
                         env, 60000);
    if (!r.ok()) {
        *error = QStringLiteral("listing the %1 of %2: %3").arg(which, deb, r.describe());
        return false;
    }
    // The size is matched but not captured. The last group takes the rest of the line, so names
    // with spaces stay whole and a symbolic link keeps its " -> target".
    static const QRegularExpression line(
        QStringLiteral("^(\\S{10}) (\\d+/\\d+)\\s+\\d+ (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) (.+)$"));
    for (const QByteArray& raw : r.out.split('\n')) {
        if (raw.isEmpty()) continue;
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch()) {
            *error = QStringLiteral("tar listed a line it cannot be read from: ") + QString::fromUtf8(raw);
            return false;
        }
        DebEntry e;
        e.mode = m.captured(1);
        e.owner = m.captured(2);
        QDateTime t = QDateTime::fromString(m.captured(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // fromString reads the digits as local time; setting the zone keeps the digits and changes
        // only the moment they stand for.
        t.setTimeZone(QTimeZone::utc());
        e.mtime = t.toSecsSinceEpoch();
        e.path = m.captured(4);
        *entries << e;
    }
    if (entries->isEmpty()) {
        *error = QStringLiteral("the %1 of %2 is empty").arg(which, deb);
        return false;
    }
    return true;
}

}  // namespace packagetest
