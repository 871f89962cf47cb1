// SPDX-License-Identifier: MIT
// Every box is wide enough for the window manager to write its title out
// whole: read off the screen, the box's title takes as many columns as the
// same title does on the field's own frame, where there is room to spare.
// Under openbox, and under icewm.
#include <QtTest>

#include "harness/desk_play.h"
#include "harness/x11/fixture.h"
#include "harness/x11/title_bar.h"
#include "harness/x11_desk.h"

using namespace x11test;

Q_DECLARE_METATYPE(x11test::XSession*)

class BoxTitleTest : public QObject {
    Q_OBJECT

    XSession openbox_;
    XSession icewm_{Desk{QSize(1280, 1024), QStringLiteral("icewm")}};
    Pictures pictures_;

    // The title's columns on window w's frame, from a fresh shot.
    static std::optional<InkRun> TitleOn(const XSession& session, const WindowInfo& w, const QString& name,
                                         QString* why) {
        QString error;
        const QImage screen = session.Screenshot(&error);
        if (screen.isNull()) {
            *why = error;
            return std::nullopt;
        }
        const TitleBar bar = ReadTitleBar(screen, w);
        *why = bar.describe() + QStringLiteral("; see ") +
               SaveForLater(screen.copy(w.outer().adjusted(-4, -4, 4, 4)), name);
        return bar.problem.isEmpty() ? bar.Title() : std::nullopt;
    }

private slots:
    void initTestCase() {
        SKIP_WITHOUT(XSession::MissingTools({QStringLiteral("icewm")}));
        X11_START_SESSION(openbox_, pictures_);
        X11_START_SESSION(icewm_, pictures_);
    }

    void titleShowsWholeOnTheBoxesOfALostRound_data() {
        QTest::addColumn<XSession*>("desk");
        QTest::newRow("openbox") << &openbox_;
        QTest::newRow("icewm") << &icewm_;
    }

    // The narrowest boxes come after a lost round: "You lost.  Play
    // again?" and then, on the last life, "You lost all your lives.".
    void titleShowsWholeOnTheBoxesOfALostRound() {
        QFETCH(XSession*, desk);
        const QString wm = desk->WindowManager();
        StartedGame g;
        QString error, why;
        QVERIFY2(StartGame(*desk, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        Game& game = *g.game;
        const std::optional<InkRun> whole = TitleOn(*desk, g.field, QStringLiteral("box-title-%1-field").arg(wm), &why);
        QVERIFY2(whole, qPrintable(QStringLiteral("no title on the field's frame: ") + why));
        QVERIFY2(whole->width >= 40,
                 qPrintable(QStringLiteral("the field's title is only %1 columns: ").arg(whole->width) + why));

        harness::X11Desk onDesk(game);
        harness::RoundOnDesk r;
        WindowInfo field = g.field;
        QVERIFY2(harness::LoseRound(onDesk, pictures_, &field, &r, &error), qPrintable(error));
        // Then every box until the next round: the lost round's question,
        // the lost lives, the level's question.
        std::optional<WindowInfo> box = r.box;
        int checked = 0;
        while (box) {
            QVERIFY2(++checked <= 4, "more boxes than a lost round asks");
            QCOMPARE(box->title, QStringLiteral("Tumblewick!"));
            const QString name = QStringLiteral("box-title-%1-%2").arg(wm).arg(checked);
            std::optional<InkRun> title;
            // The frame may be drawn a moment after the box is mapped.
            WaitFor(
                [&] {
                    title = TitleOn(*desk, *box, name, &why);
                    return title && std::abs(title->width - whole->width) <= 2;
                },
                3000, 100);
            QVERIFY2(title, qPrintable(QStringLiteral("no title on the frame of ") + box->describe() +
                                       QStringLiteral(": ") + why));
            // A shortened title ("Tum...ick!") is narrower by several letters.
            QVERIFY2(std::abs(title->width - whole->width) <= 2,
                     qPrintable(QStringLiteral("the title of %1 takes %2 columns, on the field %3: %4")
                                    .arg(box->describe())
                                    .arg(title->width)
                                    .arg(whole->width)
                                    .arg(why)));
            const quint64 answered = box->id;
            QVERIFY2(harness::Answer(onDesk, *box, QStringLiteral("Return"), &error), qPrintable(error));
            box.reset();
            bool fieldBack = false;
            QVERIFY2(WaitFor(
                         [&] {
                             const Game::Windows now = game.Look();
                             for (const WindowInfo& b : now.boxes)
                                 if (b.id != answered) box = b;
                             fieldBack = now.field && now.boxes.isEmpty();
                             return box || fieldBack || !game.Running();
                         },
                         10000),
                     "neither another box nor the next round came");
            QVERIFY2(game.Running(), "the game ended after a lost round was answered Yes");
        }
        // The loss, the lives and the level: all three were read.
        QCOMPARE(checked, 3);
    }
};

QTEST_GUILESS_MAIN(BoxTitleTest)
#include "test_box_title.moc"
