// SPDX-License-Identifier: MIT
// A scale factor the game cannot draw at, asked for by the person or by the
// desktop, is clamped or left out with one line on stderr, or refused with
// one line and status 1: never a crash, never a process with no window.
#include <QtTest>

#include "harness/x11/desk_settings.h"
#include "harness/x11/scaled_field.h"

using namespace harness;

class AbsurdScaleTest : public QObject {
    Q_OBJECT

    // Tall enough for the field at the most the game draws at, 4x.
    X11Desk desk_{QSize(1256, 1936)};
    Pictures pictures_;

    static QStringList Lines(const QByteArray& err) {
        return QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_, {QStringLiteral("xrdb")});
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each test's game ends with it.
    void cleanup() { desk_.StopGame(); }

    void clampedOrLeftOutWithOneLine_data() {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("said");  // what the one line says of it; empty: no line
        // The bins come about 5 s in: at a huge factor painting them was
        // where it crashed, so at the biggest the round is played out.
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("0") << "0" << 1 << "is not a scale factor";
        QTest::newRow("-1") << "-1" << 1 << "is not a scale factor";
        QTest::newRow("garbage") << "two" << 1 << "is not a scale factor";
        QTest::newRow("nan") << "nan" << 1 << "is not a scale factor";
        QTest::newRow("0.3") << "0.3" << 1 << "drawing at 1";
        QTest::newRow("66") << "66" << 4 << "drawing at 4";
        QTest::newRow("1e9") << "1e9" << 4 << "drawing at 4";
    }

    void clampedOrLeftOutWithOneLine() {
        QFETCH(QString, factor);
        QFETCH(int, scale);
        QFETCH(QString, said);
        QString error;
        QVERIFY2(MergeResources(desk_, QStringLiteral("Xft.dpi: 96"), &error), qPrintable(error));
        StartedOnDesk g;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error,
                           {.env = {QStringLiteral("QT_SCALE_FACTOR=") + factor}, .gameScale = scale}),
                 qPrintable(error));
        const DeskWindow& w = g.field;
        QVERIFY2(w.viewable, qPrintable(w.describe()));
        QVERIFY2(FieldAtScale(desk_, w, scale, &error), qPrintable(error));
        FieldShot shot;
        QVERIFY2(ManInBlocks(desk_, pictures_, w, scale, &shot, &error), qPrintable(error));
        if (scale > 1) {
            // On through the bins and the drop to the box after the landing,
            // drawn over the field.
            const std::optional<DeskWindow> box = WaitForBox(desk_, 20000, &error);
            QVERIFY2(box, qPrintable(error));
            QVERIFY2(WaitFor([&] { return BoxDrawn(desk_, *box, &error); }, 5000), qPrintable(error));
        }
        QVERIFY2(desk_.Running(), "the game ended by itself");

        const QStringList lines = Lines(desk_.Stderr());
        QVERIFY2(lines.size() == (said.isEmpty() ? 0 : 1),
                 qPrintable(QStringLiteral("stderr: ") + lines.join(QLatin1Char('|'))));
        if (said.isEmpty()) return;
        QVERIFY2(lines[0].startsWith(QStringLiteral("tumblewick: QT_SCALE_FACTOR=") + factor + QLatin1Char(' ')),
                 qPrintable(lines[0]));
        QVERIFY2(lines[0].contains(said), qPrintable(lines[0]));
    }

    // A desktop that asks for more than the game fits on a screen at:
    // Xft.dpi 9600 is a factor of 100, and 2x times QT_SCALE_FACTOR=3 is 6.
    void refusedWithOneLine_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("factor");
        QTest::newRow("Xft.dpi 9600") << 9600 << QStringList() << "100";
        QTest::newRow("Xft.dpi 192 and QT_SCALE_FACTOR=3") << 192 << QStringList{"QT_SCALE_FACTOR=3"} << "6";
    }

    void refusedWithOneLine() {
        QFETCH(int, dpi);
        QFETCH(QStringList, env);
        QFETCH(QString, factor);
        QString error;
        QVERIFY2(MergeResources(desk_, QStringLiteral("Xft.dpi: %1").arg(dpi), &error), qPrintable(error));
        QVERIFY2(desk_.StartGame(env, &error), qPrintable(error));
        QVERIFY2(desk_.WaitForExit(20000), "the game kept running");
        QVERIFY2(!desk_.Crashed(), "the game crashed");
        QCOMPARE(desk_.ExitCode(), 1);
        const QStringList lines = Lines(desk_.Stderr());
        QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("stderr: ") + lines.join(QLatin1Char('|'))));
        QVERIFY2(lines[0].startsWith(QStringLiteral("tumblewick: a scale factor of ") + factor + QLatin1Char(' ')),
                 qPrintable(lines[0]));
    }

    void cleanupTestCase() {
        QString error;
        QVERIFY2(MergeResources(desk_, QStringLiteral("Xft.dpi: 96"), &error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(AbsurdScaleTest)
#include "test_absurd_scale.moc"
