// SPDX-License-Identifier: MIT
// On a screen split into monitors the field opens centred on the primary
// one, wherever the desktop has put it: right of another, left of one,
// below one, or smaller and off both axes.
#include <QtTest>

#include "harness/desk_settings.h"
#include "harness/fixture.h"

using namespace x11test;
namespace L = x11test::layout;

Q_DECLARE_METATYPE(QList<x11test::Monitor>)

class MonitorsTest : public QObject {
    Q_OBJECT

    // Room for every layout below side by side or one above the other.
    XSession session_{Desk{QSize(2624, 2048)}};
    Pictures pictures_;

private slots:
    void initTestCase() {
        const QStringList missing = XSession::MissingTools({QStringLiteral("xrandr")});
        if (!missing.isEmpty()) QSKIP(qPrintable(QStringLiteral("these tests need %1").arg(missing.join(QStringLiteral(", ")))));
        X11_START_SESSION(session_, pictures_);
    }
    void cleanup() {
        QString error;
        QVERIFY2(SetMonitors(session_, {}, &error), qPrintable(error));
    }

    void centredOnThePrimary_data() {
        QTest::addColumn<QList<Monitor>>("monitors");
        const QSize m(1280, 1024);
        auto at = [&](int x, int y) { return QRect(QPoint(x, y), m); };
        QTest::newRow("primary right") << QList<Monitor>{{"LEFT", at(0, 0)}, {"RIGHT", at(1280, 0), true}};
        QTest::newRow("primary left") << QList<Monitor>{{"LEFT", at(0, 0), true}, {"RIGHT", at(1280, 0)}};
        QTest::newRow("primary below") << QList<Monitor>{{"TOP", at(0, 0)}, {"BOTTOM", at(0, 1024), true}};
        QTest::newRow("smaller primary right and lower")
            << QList<Monitor>{{"BIG", QRect(0, 0, 1600, 1200)}, {"SMALL", QRect(1600, 400, 1024, 768), true}};
    }

    void centredOnThePrimary() {
        QFETCH(QList<Monitor>, monitors);
        QString error;
        QVERIFY2(SetMonitors(session_, monitors, &error), qPrintable(error));
        QRect primary;
        for (const Monitor& m : monitors)
            if (m.primary) primary = m.area;

        StartedGame g;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        const WindowInfo& w = g.field;
        QCOMPARE(w.inner.size(), QSize(L::kWidth, L::kHeight));
        QVERIFY2(CentredOn(w, primary, &error), qPrintable(error));
        QVERIFY2(primary.contains(w.outer()), qPrintable(QStringLiteral("the window reaches off the primary monitor: ") + w.describe()));
    }
};

QTEST_GUILESS_MAIN(MonitorsTest)
#include "test_monitors.moc"
