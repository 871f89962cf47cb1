// SPDX-License-Identifier: MIT
// The window as the window system and the screen show it at start-up: its
// title, size, place and frame, and the field pixel for pixel.
#include <QtTest>

#include "harness/fixture.h"

using namespace x11test;
namespace L = x11test::layout;

class WindowTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;
    InstalledCopy installed_;

private slots:
    void initTestCase() {
        X11_START_SESSION(session_, pictures_);
        QString error;
        QVERIFY2(installed_.Install(&error), qPrintable(error));
    }

    void asDesigned_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("built") << BuiltProgram();
        QTest::newRow("installed") << installed_.Program();
    }

    void asDesigned() {
        QFETCH(QString, program);
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, program, &g, &error), qPrintable(error));
        const WindowInfo& w = g.field;
        const FieldShot& shot = g.first;
        const QString saved = SaveForLater(shot.field, QStringLiteral("window-%1").arg(QTest::currentDataTag()));

        // Title, size and place.
        QCOMPARE(w.title, QStringLiteral("Tumblewick!"));
        QCOMPARE(w.wmName, QStringLiteral("Tumblewick!"));
        QCOMPARE(w.inner.size(), QSize(L::kWidth, L::kHeight));
        QVERIFY2(!w.frame.isNull(), qPrintable(QStringLiteral("no frame extents from the window manager:\n") + w.xprop));
        QVERIFY2(w.frame.top() > w.frame.bottom(), "the frame has no title bar above the window");
        QVERIFY2(Centred(w, session_.ScreenSize(), &error), qPrintable(error));

        // A fixed size, and a close button only.
        QVERIFY2(w.minSize && w.maxSize, qPrintable(QStringLiteral("no minimum and maximum size:\n") + w.xprop));
        QCOMPARE(*w.minSize, QSize(L::kWidth, L::kHeight));
        QCOMPARE(*w.maxSize, QSize(L::kWidth, L::kHeight));
        // Asked to grow, it keeps its size.
        QVERIFY2(session_.Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(w.id),
                                                          QStringLiteral("400"), QStringLiteral("600")}).ok(),
                 "xdotool windowsize failed");
        const bool resized = WaitFor(
            [&] {
                const auto now = session_.Describe(w.id);
                return !now || now->inner.size() != w.inner.size();
            },
            500);
        QVERIFY2(!resized, "the window took another size");
        // openbox lets every normal window be minimised whatever it asks, so
        // the window's own word counts there: the Motif hints Qt sets, with no
        // minimise or maximise function and no such buttons.
        QVERIFY2(!w.allowedActions.isEmpty(), qPrintable(QStringLiteral("no allowed actions:\n") + w.xprop));
        const QString actions = w.allowedActions.join(QLatin1Char(' '));
        for (const char* action : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
            QVERIFY2(!w.allowedActions.contains(QLatin1String(action)),
                     qPrintable(QStringLiteral("the window manager offers %1: %2").arg(QLatin1String(action), actions)));
        QVERIFY2(w.allowedActions.contains(QStringLiteral("CLOSE")), qPrintable(actions));
        QVERIFY2(w.allowedActions.contains(QStringLiteral("MOVE")), qPrintable(actions));
        QVERIFY2(w.motifHints.size() == 5, qPrintable(QStringLiteral("no Motif hints:\n") + w.xprop));
        const quint32 flags = w.motifHints[0], functions = w.motifHints[1], decorations = w.motifHints[2];
        QVERIFY2(flags & 1, "the Motif hints leave the functions to the window manager");
        QVERIFY2(flags & 2, "the Motif hints leave the decorations to the window manager");
        // A set "all" bit turns the others into the ones left out.
        auto granted = [](quint32 word, quint32 bit) { return (word & 1) ? !(word & bit) : bool(word & bit); };
        QVERIFY2(!granted(functions, 8), "the Motif hints offer minimising");
        QVERIFY2(!granted(functions, 16), "the Motif hints offer maximising");
        QVERIFY2(granted(functions, 32), "the Motif hints do not offer closing");
        QVERIFY2(!granted(decorations, 32), "the Motif hints ask for a minimise button");
        QVERIFY2(!granted(decorations, 64), "the Motif hints ask for a maximise button");
        QVERIFY2(granted(decorations, 8), "the Motif hints ask for no title bar");

        // The man, pixel for pixel, in the middle lane at the top.
        const QRect manBox(QPoint(L::kLaneLeft[L::kMiddleLane], L::kManTop), pictures_.man.size());
        QCOMPARE(pictures_.man.size(), L::kManSize);
        int compared = 0;
        QCOMPARE(Mismatches(shot.field, pictures_.man, manBox.topLeft(), {}, 1, &compared), 0);
        QCOMPARE(compared, manBox.width() * manBox.height());

        // The ten stars, each whole in its column, in the start-up row when
        // the first shot came before the first tick.
        const Sky sky = ReadStars(shot.field, {manBox, L::kLabel});
        QVERIFY2(sky.problems.isEmpty(), qPrintable(sky.problems.join(QStringLiteral("; ")) + QStringLiteral(" - see ") + saved));
        int inRow = 0, outlined = 0;
        for (int i = 0; i < 10; ++i) {
            const Star& s = sky.stars[i];
            if (s.top == 0) ++inRow;
            if (s.outlined) ++outlined;
        }
        QVERIFY2(sky.Seen() >= 8, qPrintable(QStringLiteral("only %1 stars show; see %2").arg(sky.Seen()).arg(saved)));
        QVERIFY2(outlined == 0 || outlined == sky.Seen(), "some stars are drawn with an outline and some without");
        if (inRow == 10) qInfo("the first shot caught the ten stars in their start-up row");
        else qInfo("the stars had moved before the first shot (%d of 10 in the row); their columns were checked", inRow);

        // The label: white writing inside its box, on black.
        int ink = 0, white = 0;
        QRect inkBox;
        for (int y = L::kLabel.top(); y <= L::kLabel.bottom(); ++y)
            for (int x = L::kLabel.left(); x <= L::kLabel.right(); ++x) {
                if (Inside(StarBoxes(sky), x, y)) continue;
                const QRgb c = shot.field.pixel(x, y) | 0xff000000u;
                if (c == qRgb(0, 0, 0)) continue;
                ++ink;
                inkBox |= QRect(x, y, 1, 1);
                if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 200) ++white;
            }
        QVERIFY2(ink >= 30 && white >= 10, qPrintable(QStringLiteral("the label shows %1 lit pixels, %2 white").arg(ink).arg(white)));
        QVERIFY2(inkBox.width() >= 40, qPrintable(QStringLiteral("the label's writing is only %1 pixels wide").arg(inkBox.width())));

        // Nothing else: no bins yet, no cover, all black around.
        QList<QRect> known = StarBoxes(sky);
        known << manBox << L::kLabel;
        const Stray stray = StrayPixels(shot.field, known);
        QVERIFY2(stray.count == 0, qPrintable(QStringLiteral("%1 stray pixels: %2 - see %3").arg(stray.count).arg(stray.sample, saved)));
    }
};

QTEST_GUILESS_MAIN(WindowTest)
#include "test_window.moc"
