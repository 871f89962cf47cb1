// SPDX-License-Identifier: MIT
// The game scales only by whole numbers, the one nearest the desktop's
// (halves up): at every factor the desktop or the person asks for, the
// window is 312n x 475n and stays crisp, every pixel of a picture an n x n
// block of one colour.
#include <QtTest>

#include "support/skip_without.h"

#include "harness/x11/desk_settings.h"
#include "harness/x11/scaled_field.h"

using namespace x11test;

class ScaleTest : public QObject {
    Q_OBJECT

    // Tall enough for the field at 3x with its frame, and no bigger: each
    // look at the screen reads all of it.
    XSession session_{Desk{QSize(1000, 1500)}};
    Pictures pictures_;

private slots:
    void initTestCase() {
        SKIP_WITHOUT(XSession::MissingTools({QStringLiteral("xrdb")}));
        X11_START_SESSION(session_, pictures_);
    }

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
        QVERIFY2(MergeResources(session_, QStringLiteral("Xft.dpi: %1").arg(dpi), &error), qPrintable(error));

        StartedGame g;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error, env, nullptr, scale), qPrintable(error));
        const WindowInfo& w = g.field;
        QCOMPARE(w.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(FieldAtScale(session_, w, scale, &error), qPrintable(error));

        FieldShot shot;
        QVERIFY2(ManInBlocks(session_, pictures_, w, scale, &shot, &error), qPrintable(error));
        QVERIFY2(StarsInScaledColumns(shot, pictures_, scale, &error), qPrintable(error));
        if (bins)
            QVERIFY2(BinsInBlocks(session_, pictures_, w, scale, &error),
                     qPrintable(error + (g.game->Running()
                                             ? QStringLiteral("; the game runs")
                                             : QStringLiteral("; the game ended (%1%2): %3")
                                                   .arg(g.game->ExitCode())
                                                   .arg(g.game->Crashed() ? QStringLiteral(", crashed") : QString())
                                                   .arg(QString::fromUtf8(g.game->Stderr())))));
        // Rounding the factor is no news: nothing said about it.
        QCOMPARE(QString::fromUtf8(g.game->Stderr()), QString());
    }
};

QTEST_GUILESS_MAIN(ScaleTest)
#include "test_scale.moc"
