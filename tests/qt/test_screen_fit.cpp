// SPDX-License-Identifier: MIT
// Where the window goes on a screen smaller than itself, and which screens
// are deep enough to paint on.
#include <QtTest>

#include "host/qt/startup/display_checks.h"
#include "host/qt/widgets/screen_fit.h"

using namespace host::qt;

// Checks placement, fit and colour depth as plain arithmetic on points, sizes and numbers, so it
// runs without a GUI application. KeptOnScreen is given no window size: the rows expect it to
// raise a coordinate that lies before the screen's left or top edge and to leave the others alone.
// FitsOn must hold in both directions at once, and the depth rows pin the threshold from both
// sides.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void keptOnScreen_data() {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("centred on a large screen") << QPoint(481, 262) << QRect(0, 0, 1280, 1024) << QPoint(481, 262);
        // Each axis is handled by itself: y goes from -130 to 0, while x, already on the screen at
        // 1, stays.
        QTest::newRow("320x240: both off") << QPoint(1, -130) << QRect(0, 0, 320, 240) << QPoint(1, 0);
        QTest::newRow("narrower than the window") << QPoint(-40, 10) << QRect(0, 0, 240, 800) << QPoint(0, 10);
        QTest::newRow("800x480") << QPoint(241, -10) << QRect(0, 0, 800, 480) << QPoint(241, 0);
        // The limit is this screen's own origin, not zero: y 900 is positive but lies above the
        // top at 1000, so it becomes 1000; x is already on the left edge.
        QTest::newRow("a screen right of and below another")
            << QPoint(1280, 900) << QRect(1280, 1000, 800, 480) << QPoint(1280, 1000);
    }
    void keptOnScreen() {
        QFETCH(QPoint, wanted);
        QFETCH(QRect, screen);
        QFETCH(QPoint, placed);
        QCOMPARE(KeptOnScreen(wanted, screen), placed);
    }

    void fits_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1280x1024") << QSize(318, 500) << QRect(0, 0, 1280, 1024) << true;
        // Equal sizes count as fitting, so the comparison includes the limit.
        QTest::newRow("exactly") << QSize(318, 500) << QRect(0, 0, 318, 500) << true;
        // One side is enough to refuse: 318 goes into 800, but 500 does not go into 480.
        QTest::newRow("800x480") << QSize(318, 500) << QRect(0, 0, 800, 480) << false;
        QTest::newRow("320x240") << QSize(318, 500) << QRect(0, 0, 320, 240) << false;
        QTest::newRow("too narrow") << QSize(318, 500) << QRect(0, 0, 300, 2000) << false;
    }
    void fits() {
        QFETCH(QSize, outer);
        QFETCH(QRect, screen);
        QFETCH(bool, fits);
        QCOMPARE(FitsOn(outer, screen), fits);
    }

    void tooSmallLineNamesBothSizes() {
        const QString line = TooSmallLine(QSize(318, 500), QRect(0, 0, 800, 480));
        QVERIFY2(line.contains(QStringLiteral("800x480")) && line.contains(QStringLiteral("318x500")),
                 qPrintable(line));
        QVERIFY(!line.contains(QLatin1Char('\n')));
    }

    void depths_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("deep");
        // 14 is the deepest refused and 15 the shallowest accepted, so a limit moved by one in
        // either direction fails a row.
        for (const int bits : {1, 4, 8, 12, 14}) QTest::newRow(qPrintable(QString::number(bits))) << bits << false;
        for (const int bits : {15, 16, 24, 30, 32}) QTest::newRow(qPrintable(QString::number(bits))) << bits << true;
    }
    void depths() {
        QFETCH(int, bits);
        QFETCH(bool, deep);
        QCOMPARE(DeepEnough(bits), deep);
    }
};

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "test_screen_fit.moc"
