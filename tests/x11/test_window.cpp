// SPDX-License-Identifier: MIT
// The window as the window system and the screen show it at start-up: its
// title, size, place and frame, and the field pixel for pixel; under
// openbox, and under icewm, which draws the frame the window's Motif hints
// ask for.
#include <QtTest>

#include "harness/centring.h"
#include "harness/x11/title_bar.h"
#include "harness/x11/x11_desk.h"

using namespace harness;
namespace L = harness::layout;

Q_DECLARE_METATYPE(harness::X11Desk*)

class WindowTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    X11Desk icewm_{QSize(1280, 1024), QStringLiteral("icewm")};
    Pictures pictures_;
    InstalledCopy installed_;

private slots:
    void initTestCase() {
        const Setup openbox = StartDesk(desk_, &pictures_, {QStringLiteral("icewm"), QStringLiteral("xmessage")});
        if (!openbox.skip.isEmpty()) QSKIP(qPrintable(openbox.skip));
        if (!openbox.failure.isEmpty()) QFAIL(qPrintable(openbox.failure));
        const Setup icewm = StartDesk(icewm_);
        if (!icewm.skip.isEmpty()) QSKIP(qPrintable(icewm.skip));
        if (!icewm.failure.isEmpty()) QFAIL(qPrintable(icewm.failure));
        QString error;
        QVERIFY2(installed_.Install(&error), qPrintable(error));
    }

    // Each test's game ends with it.
    void cleanup() {
        desk_.StopGame();
        icewm_.StopGame();
    }

    void asDesigned_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<X11Desk*>("desk");
        // What the window manager must not offer. openbox offers minimising
        // to every normal window whatever it asks, and reads resizing from
        // the size hints; icewm goes by the Motif hints, which Qt always
        // writes with resizing in, and keeps to the fixed size regardless
        // (the resize attempt below).
        QTest::addColumn<QStringList>("notOffered");
        // openbox refuses another program's request to resize the window;
        // icewm grants it, and the window puts itself back.
        QTest::addColumn<bool>("wmKeepsSize");
        const QStringList openbox{"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"};
        QTest::newRow("built") << BuiltProgram() << &desk_ << openbox << true;
        QTest::newRow("installed") << installed_.Program() << &desk_ << openbox << true;
        QTest::newRow("built, icewm") << BuiltProgram() << &icewm_
                                      << QStringList{"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} << false;
    }

    void asDesigned() {
        QFETCH(QString, program);
        QFETCH(X11Desk*, desk);
        QFETCH(QStringList, notOffered);
        QFETCH(bool, wmKeepsSize);
        StartedOnDesk g;
        QString error;
        const GameCopy copy{program, {}};
        QVERIFY2(StartGame(*desk, pictures_, &g, &error, {.copy = &copy}), qPrintable(error));
        const DeskWindow& w = g.field;
        const FieldShot& shot = g.first;
        const QString saved = SaveForLater(shot.field, QStringLiteral("window-%1").arg(QTest::currentDataTag()));

        // Title, size and place.
        QCOMPARE(w.title, QStringLiteral("Tumblewick!"));
        QCOMPARE(w.wmName, QStringLiteral("Tumblewick!"));
        QCOMPARE(w.inner.size(), QSize(L::kWidth, L::kHeight));
        QVERIFY2(!w.frame.isNull(),
                 qPrintable(QStringLiteral("no frame extents from the window manager:\n") + w.xprop));
        QVERIFY2(w.frame.top() > w.frame.bottom(), "the frame has no title bar above the window");
        QVERIFY2(Centred(w, desk->ScreenSize(), &error), qPrintable(error));

        // A fixed size, and a close button only.
        QVERIFY2(w.minSize && w.maxSize, qPrintable(QStringLiteral("no minimum and maximum size:\n") + w.xprop));
        QCOMPARE(*w.minSize, QSize(L::kWidth, L::kHeight));
        QCOMPARE(*w.maxSize, QSize(L::kWidth, L::kHeight));
        // Asked to grow, it keeps its size.
        QVERIFY2(desk->Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(w.id),
                                                       QStringLiteral("400"), QStringLiteral("600")})
                     .ok(),
                 "xdotool windowsize failed");
        auto otherSize = [&] {
            const auto now = desk->Describe(w.id);
            return !now || now->inner.size() != w.inner.size();
        };
        if (wmKeepsSize) {
            QVERIFY2(!WaitFor(otherSize, 500), "the window took another size");
        } else {
            // The window manager grants the request; the window puts itself
            // back at once and stays.
            QVERIFY2(WaitFor([&] { return !otherSize(); }, 2000), "the window kept the size another program gave it");
            QVERIFY2(!WaitFor(otherSize, 500), "the window took another size again");
        }
        // openbox lets every normal window be minimised whatever it asks, so
        // the window's own word counts there: the Motif hints Qt sets, with no
        // minimise or maximise function and no such buttons.
        QVERIFY2(!w.allowedActions.isEmpty(), qPrintable(QStringLiteral("no allowed actions:\n") + w.xprop));
        const QString actions = w.allowedActions.join(QLatin1Char(' '));
        for (const QString& action : notOffered)
            QVERIFY2(!w.allowedActions.contains(action),
                     qPrintable(QStringLiteral("the window manager offers %1: %2").arg(action, actions)));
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
        QVERIFY2(sky.problems.isEmpty(),
                 qPrintable(sky.problems.join(QStringLiteral("; ")) + QStringLiteral(" - see ") + saved));
        int inRow = 0, outlined = 0;
        for (int i = 0; i < 10; ++i) {
            const Star& s = sky.stars[i];
            if (s.top == 0) ++inRow;
            if (s.outlined) ++outlined;
        }
        QVERIFY2(sky.Seen() >= 8, qPrintable(QStringLiteral("only %1 stars show; see %2").arg(sky.Seen()).arg(saved)));
        QVERIFY2(outlined == 0 || outlined == sky.Seen(), "some stars are drawn with an outline and some without");
        if (inRow == 10)
            qInfo("the first shot caught the ten stars in their start-up row");
        else
            qInfo("the stars had moved before the first shot (%d of 10 in the row); their columns were checked", inRow);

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
        QVERIFY2(ink >= 30 && white >= 10,
                 qPrintable(QStringLiteral("the label shows %1 lit pixels, %2 white").arg(ink).arg(white)));
        QVERIFY2(inkBox.width() >= 40,
                 qPrintable(QStringLiteral("the label's writing is only %1 pixels wide").arg(inkBox.width())));

        // Nothing else: no bins yet, no cover, all black around.
        QList<QRect> known = StarBoxes(sky);
        known << manBox << L::kLabel;
        const Stray stray = StrayPixels(shot.field, known);
        QVERIFY2(stray.count == 0,
                 qPrintable(QStringLiteral("%1 stray pixels: %2 - see %3").arg(stray.count).arg(stray.sample, saved)));
    }

    // icewm draws only the buttons a window's Motif hints allow. Beside a
    // window that allows them all (xmessage), whose frame shows minimise
    // and maximise right of its title, the field's shows close alone. Its
    // buttons are read by the columns they take, as icewm 3.7 draws them
    // touching, one stretch of ink, where 3.3 leaves gaps between them.
    void icewmFrameDrawsCloseAlone() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(icewm_, pictures_, &g, &error), qPrintable(error));
        const TitleBar field = ReadTitleBar(icewm_.Screenshot(&error), g.field);
        QVERIFY2(field.problem.isEmpty(), qPrintable(field.problem + error));
        const int fieldWide = field.ButtonAreaWidth();
        QVERIFY2(fieldWide > 0,
                 qPrintable(QStringLiteral("no button right of the field's title: ") + field.describe()));

        Child reference(QStringLiteral("xmessage"));
        QVERIFY2(reference.Start(QStringLiteral("xmessage"),
                                 {QStringLiteral("-geometry"), QStringLiteral("300x80+20+20"),
                                  QStringLiteral("a window with every button")},
                                 icewm_.ClientEnvironment(), &error),
                 qPrintable(error));
        std::optional<DeskWindow> other;
        QVERIFY2(WaitFor(
                     [&] {
                         // xmessage does not say its process id; its title is its name.
                         for (quint64 id : icewm_.WindowsNamed(QStringLiteral("^xmessage$")))
                             if (auto info = icewm_.Describe(id); info && info->viewable && !info->frame.isNull())
                                 other = info;
                         return other.has_value();
                     },
                     10000),
                 "xmessage showed no framed window");
        for (const char* action : {"MINIMIZE", "MAXIMIZE_HORZ", "CLOSE"})
            QVERIFY2(other->allowedActions.contains(QLatin1String(action)),
                     qPrintable(QStringLiteral("icewm does not offer xmessage %1: %2")
                                    .arg(QLatin1String(action), other->allowedActions.join(' '))));
        // xmessage's close, maximise and minimise (at the least) take three
        // buttons' columns and the gaps between them: two and a half times
        // the field's or more when the field shows one button. With a
        // second one beside its close, the field's would take more than
        // two fifths of three buttons' columns.
        auto threeOrMore = [&](const TitleBar& bar) { return 2 * bar.ButtonAreaWidth() >= 5 * fieldWide; };
        TitleBar full;
        // Its frame may be drawn a moment after the window is mapped.
        WaitFor(
            [&] {
                full = ReadTitleBar(icewm_.Screenshot(&error), *other);
                return threeOrMore(full);
            },
            3000, 100);
        const QImage screen = icewm_.Screenshot(&error);
        const QString saved = SaveForLater(screen.copy(QRect(0, 0, screen.width(), screen.height() / 2)),
                                           QStringLiteral("window-icewm-frames"));
        QVERIFY2(threeOrMore(full),
                 qPrintable(QStringLiteral("xmessage's buttons are %1 pixels wide, the field's %2: not three "
                                           "buttons beside one; xmessage's frame: %3; the field's: %4; see %5")
                                .arg(full.ButtonAreaWidth())
                                .arg(fieldWide)
                                .arg(full.describe(), field.describe(), saved)));
        qInfo("buttons right of the title: xmessage's %d pixels wide (%s), the field's %d (%s)", full.ButtonAreaWidth(),
              qPrintable(full.describe()), fieldWide, qPrintable(field.describe()));
        // And one stretch of ink: two buttons apart (icewm 3.3) would be two.
        QVERIFY2(
            field.ButtonsRightOfTitle() == 1,
            qPrintable(QStringLiteral("the field's frame shows %1 buttons beside its title (xmessage's %2): %3; see %4")
                           .arg(field.ButtonsRightOfTitle())
                           .arg(full.ButtonsRightOfTitle())
                           .arg(field.describe(), saved)));
        reference.Stop();
    }
};

QTEST_GUILESS_MAIN(WindowTest)
#include "test_window.moc"
