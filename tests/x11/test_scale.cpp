// SPDX-License-Identifier: MIT
// The game scales only by whole numbers, the one nearest the desktop's
// (halves up): at every factor the desktop or the person asks for, the
// window is 312n x 475n and stays crisp, every pixel of a picture an n x n
// block of one colour.
#include <QtTest>

#include "harness/x11/desk_settings.h"
#include "harness/x11/scaled_field.h"

using namespace harness;

class ScaleTest : public QObject {
    Q_OBJECT

    // Tall enough for the field at 3x with its frame, and no bigger: each
    // look at the screen reads all of it.
    X11Desk desk_{QSize(1000, 1500)};
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_, {QStringLiteral("xrdb")});
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each test's game ends with it.
    void cleanup() { desk_.StopGame(); }

    void wholeAndCrisp_data() {
        QTest::addColumn<int>("dpi");          // the desktop's Xft.dpi
        QTest::addColumn<QStringList>("env");  // what the person sets
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("bins");  // also wait for the bins
        const QStringList none;
        QTest::newRow("Xft.dpi 96") << 96 << none << 1 << false;
        QTest::newRow("Xft.dpi 120 (1.25x)") << 120 << none << 1 << false;
        QTest::newRow("Xft.dpi 144 (1.5x)") << 144 << none << 2 << false;
        QTest::newRow("Xft.dpi 168 (1.75x)") << 168 << none << 2 << false;
        QTest::newRow("Xft.dpi 192 (2x)") << 192 << none << 2 << false;
        QTest::newRow("QT_SCALE_FACTOR=2") << 96 << QStringList{"QT_SCALE_FACTOR=2"} << 2 << true;
        QTest::newRow("QT_SCALE_FACTOR=1.5") << 96 << QStringList{"QT_SCALE_FACTOR=1.5"} << 2 << false;
        QTest::newRow("QT_SCALE_FACTOR=1.25") << 96 << QStringList{"QT_SCALE_FACTOR=1.25"} << 1 << false;
        QTest::newRow("QT_SCALE_FACTOR=3") << 96 << QStringList{"QT_SCALE_FACTOR=3"} << 3 << false;
        QTest::newRow("QT_SCREEN_SCALE_FACTORS=1.5") << 96 << QStringList{"QT_SCREEN_SCALE_FACTORS=1.5"} << 2 << false;
        QTest::newRow("Xft.dpi 144, rounding policy PassThrough")
            << 144 << QStringList{"QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough"} << 2 << false;
        QTest::newRow("Xft.dpi 120 and QT_SCALE_FACTOR=2") << 120 << QStringList{"QT_SCALE_FACTOR=2"} << 2 << false;
    }

    void wholeAndCrisp() {
        QFETCH(int, dpi);
        QFETCH(QStringList, env);
        QFETCH(int, scale);
        QFETCH(bool, bins);
        QString error;
        QVERIFY2(MergeResources(desk_, QStringLiteral("Xft.dpi: %1").arg(dpi), &error), qPrintable(error));

        StartedOnDesk g;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error, {.env = env, .gameScale = scale}), qPrintable(error));
        const DeskWindow& w = g.field;
        QCOMPARE(w.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(FieldAtScale(desk_, w, scale, &error), qPrintable(error));

        FieldShot shot;
        QVERIFY2(ManInBlocks(desk_, pictures_, w, scale, &shot, &error), qPrintable(error));
        QVERIFY2(StarsInScaledColumns(shot, pictures_, scale, &error), qPrintable(error));
        if (bins)
            QVERIFY2(BinsInBlocks(desk_, pictures_, w, scale, &error),
                     qPrintable(error + (desk_.Running()
                                             ? QStringLiteral("; the game runs")
                                             : QStringLiteral("; the game ended (%1%2): %3")
                                                   .arg(desk_.ExitCode())
                                                   .arg(desk_.Crashed() ? QStringLiteral(", crashed") : QString())
                                                   .arg(QString::fromUtf8(desk_.Stderr())))));
        // Rounding the factor is no news: nothing said about it.
        QCOMPARE(QString::fromUtf8(desk_.Stderr()), QString());
    }
};

QTEST_GUILESS_MAIN(ScaleTest)
#include "test_scale.moc"
