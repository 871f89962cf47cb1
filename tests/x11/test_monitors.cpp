// SPDX-License-Identifier: MIT
// On a screen split into monitors the field opens centred on the primary
// one, wherever the desktop has put it: right of another, left of one,
// below one, or smaller and off both axes; at the desktop's scale as well.
#include <QtTest>

#include "harness/centring.h"
#include "harness/x11/desk_settings.h"
#include "harness/x11/x11_desk.h"

using namespace harness;
namespace L = harness::layout;

Q_DECLARE_METATYPE(QList<harness::Monitor>)

class MonitorsTest : public QObject {
    Q_OBJECT

    // Room for every layout below side by side or one above the other.
    X11Desk desk_{QSize(2624, 2048)};
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_, {QStringLiteral("xrandr"), QStringLiteral("xrdb")});
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each test's game ends with it, and the monitors it set.
    void cleanup() {
        desk_.StopGame();
        QString error;
        QVERIFY2(SetMonitors(desk_, {}, &error), qPrintable(error));
    }

    void centredOnThePrimary_data() {
        QTest::addColumn<QList<Monitor>>("monitors");
        QTest::addColumn<int>("dpi");    // the desktop's Xft.dpi
        QTest::addColumn<int>("scale");  // the whole factor that makes
        const QSize m(1280, 1024);
        auto at = [&](int x, int y) { return QRect(QPoint(x, y), m); };
        const QList<Monitor> right{{"LEFT", at(0, 0)}, {"RIGHT", at(1280, 0), true}};
        const QList<Monitor> below{{"TOP", at(0, 0)}, {"BOTTOM", at(0, 1024), true}};
        QTest::newRow("primary right") << right << 96 << 1;
        QTest::newRow("primary left") << QList<Monitor>{{"LEFT", at(0, 0), true}, {"RIGHT", at(1280, 0)}} << 96 << 1;
        QTest::newRow("primary below") << below << 96 << 1;
        QTest::newRow("smaller primary right and lower")
            << QList<Monitor>{{"BIG", QRect(0, 0, 1600, 1200)}, {"SMALL", QRect(1600, 400, 1024, 768), true}} << 96
            << 1;
        QTest::newRow("primary right, 2x") << right << 192 << 2;
        QTest::newRow("primary below, 1.5x") << below << 144 << 2;
    }

    void centredOnThePrimary() {
        QFETCH(QList<Monitor>, monitors);
        QFETCH(int, dpi);
        QFETCH(int, scale);
        QString error;
        QVERIFY2(SetMonitors(desk_, monitors, &error), qPrintable(error));
        QVERIFY2(MergeResources(desk_, QStringLiteral("Xft.dpi: %1").arg(dpi), &error), qPrintable(error));
        QRect primary;
        for (const Monitor& m : monitors)
            if (m.primary) primary = m.area;

        StartedOnDesk g;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.gameScale = scale}), qPrintable(error));
        const DeskWindow& w = g.field;
        QCOMPARE(w.inner.size(), QSize(L::kWidth * scale, L::kHeight * scale));
        QVERIFY2(CentredOn(w, primary, &error, scale), qPrintable(error));
        QVERIFY2(primary.contains(w.outer()),
                 qPrintable(QStringLiteral("the window reaches off the primary monitor: ") + w.describe()));
    }
};

QTEST_GUILESS_MAIN(MonitorsTest)
#include "test_monitors.moc"
