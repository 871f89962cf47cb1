// SPDX-License-Identifier: MIT
// On X11 the game's frames travel in the connection, not through shared
// memory, as the X server itself sees it: once the field has been drawn and
// the stars have moved, no memory is mapped both in the game and in the
// server (Qt's shared-memory frames are a segment the server makes and
// both map: /memfd:xorg, or a System V segment with older servers). A
// player's own QT_XCB_NO_MITSHM stands as they set it.
#include <QFile>
#include <QSet>
#include <QtTest>

#include "harness/x11/x11_desk.h"

using namespace harness;

namespace {

// The shared mappings of a process, each as "device inode path".
QSet<QString> SharedMappings(qint64 pid) {
    QSet<QString> shared;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return shared;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // address perms offset device inode [path]
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 5 || f[1].size() < 4 || f[1][3] != 's' || f[4] == "0") continue;
        shared << QString::fromLatin1(f[3] + ' ' + f[4] + ' ' + (f.size() > 5 ? f.mid(5).join(' ') : QByteArray()));
    }
    return shared;
}

}  // namespace

class FramesInTheConnectionTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }
    void cleanup() { desk_.StopGame(); }

    void noMemorySharedWithTheServer_data() {
        QTest::addColumn<QStringList>("env");
        QTest::newRow("the game's own choice") << QStringList{};
        QTest::newRow("the player's own QT_XCB_NO_MITSHM") << QStringList{QStringLiteral("QT_XCB_NO_MITSHM=1")};
    }
    void noMemorySharedWithTheServer() {
        QFETCH(QStringList, env);
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.env = env}), qPrintable(error));
        // The stars move: the field has been drawn again since it showed.
        FieldShot later;
        QVERIFY2(
            WaitForShot(
                desk_, g.field, [&](const FieldShot& s) { return s.field != g.first.field; }, 5000, &later, &error),
            qPrintable(QStringLiteral("the sky stood still: ") + error));
        const QSet<QString> server = SharedMappings(desk_.ServerPid());
        const QSet<QString> game = SharedMappings(desk_.GamePid());
        QVERIFY2(!game.isEmpty(), "the game's memory map could not be read");
        const QSet<QString> both = QSet<QString>(game).intersect(server);
        QVERIFY2(both.isEmpty(), qPrintable(QStringList(both.begin(), both.end()).join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(FramesInTheConnectionTest)
#include "test_frames_in_the_connection.moc"
