// SPDX-License-Identifier: MIT
// The boxes as the screen shows them, on every desk: words and plain buttons, no green or
// red picture on any button; and a question that waits for its answer,
// whatever else the player presses, with Yes the button Return presses
// whatever arrow keys came before. A box waits for a key pressed while it
// is up, not one held from before it; the first answer given is the
// answer; a click on the field does not hide the box behind it; and on X
// the window manager is told the box is modal.
#include <QtTest>

#include "harness/desk.h"

using namespace harness;

class BoxesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desk> desk_;
    Pictures pictures_;

    // The pixels of the box's face with a green or red cast: the desktop
    // theme's pictures for OK, Yes and No are muted, but the box's words and
    // frames are pure greys and its focus marks blue.
    static QString ColouredPixels(const QImage& face) {
        int green = 0, red = 0;
        QString first;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QRgb c = face.pixel(x, y);
                const bool isGreen = qGreen(c) - std::max(qRed(c), qBlue(c)) >= 12;
                const bool isRed = qRed(c) - std::max(qGreen(c), qBlue(c)) >= 12;
                green += isGreen;
                red += isRed;
                if ((isGreen || isRed) && first.isEmpty())
                    first = QStringLiteral(" first (%1,%2,%3) at (%4,%5)")
                                .arg(qRed(c))
                                .arg(qGreen(c))
                                .arg(qBlue(c))
                                .arg(x)
                                .arg(y);
            }
        if (green + red == 0) return {};
        return QStringLiteral("%1 green and %2 red pixels;").arg(green).arg(red) + first;
    }

    // Waits until the box is drawn, then reads its face off the screen.
    bool PlainButtons(const DeskWindow& box, const QString& which, QString* why) const {
        if (!WaitFor([&] { return BoxDrawn(*desk_, box, why); }, 3000)) return false;
        const QImage screen = desk_->Screenshot(why);
        if (screen.isNull()) return false;
        const QImage face = FieldOf(screen, box);
        const QString saved = SaveForLater(face, desk_->Name() + QStringLiteral("-box-") + which);
        const QString coloured = ColouredPixels(face);
        if (coloured.isEmpty()) return true;
        *why = which + QStringLiteral(": ") + coloured + QStringLiteral(" - see ") + saved;
        return false;
    }

    bool StillUp(quint64 box) const {
        for (const DeskWindow& b : desk_->Look().boxes)
            if (b.id == box) return true;
        return false;
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void plainButtonsAndAQuestionThatWaitsForItsAnswer() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));

        // An OK box: the pause.
        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto pause = WaitForBox(*desk_, 5000, &error);
        QVERIFY2(pause, qPrintable(error));
        QVERIFY2(PlainButtons(*pause, QStringLiteral("pause"), &error), qPrintable(error));
        QVERIFY2(Answer(*desk_, *pause, QStringLiteral("Return"), &error), qPrintable(error));
        auto field = WaitForField(*desk_, 5000, &error);
        QVERIFY2(field, qPrintable(error));

        // A Yes/No box: the question after a lost round.
        RoundOnDesk r;
        QVERIFY2(LoseRound(*desk_, pictures_, &*field, &r, &error), qPrintable(error));
        QCOMPARE(r.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(r.boxHasKeyboard, "the question did not get the keyboard");
        QVERIFY2(PlainButtons(r.box, QStringLiteral("play-again"), &error), qPrintable(error));

        // Escape, and the window manager's close (its key where the desk has
        // one, else the close its frame's button would ask for), leave it
        // waiting.
        QStringList tries{QStringLiteral("Escape"),
                          desk_->HasAltF4() ? QStringLiteral("alt+F4") : QStringLiteral("the desk's close")};
        for (const QString& attempt : tries) {
            const bool asked = attempt == QStringLiteral("the desk's close")
                                   ? desk_->Close(r.box, &error)
                                   : desk_->PressKeys(r.box, {attempt}, &error);
            QVERIFY2(asked, qPrintable(error));
            const bool gone = WaitFor([&] { return !StillUp(r.box.id); }, 1500);
            QVERIFY2(!gone, qPrintable(attempt + QStringLiteral(" answered \"You lost.  Play again?\"")));
            QVERIFY2(desk_->Running(), qPrintable(QStringLiteral("the game ended after ") + attempt));
        }

        // Yes goes on: the last life is gone, the level question follows, and
        // then the next round.
        QVERIFY2(Answer(*desk_, r.box, QStringLiteral("y"), &error), qPrintable(error));
        const auto noLives = WaitForBox(*desk_, 10000, &error, r.box.id);
        QVERIFY2(noLives, qPrintable(error));
        QVERIFY2(PlainButtons(*noLives, QStringLiteral("no-lives"), &error), qPrintable(error));
        QVERIFY2(Answer(*desk_, *noLives, QStringLiteral("Return"), &error), qPrintable(error));
        const auto level = WaitForBox(*desk_, 10000, &error, noLives->id);
        QVERIFY2(level, qPrintable(error));
        QVERIFY2(PlainButtons(*level, QStringLiteral("level"), &error), qPrintable(error));
        QVERIFY2(Answer(*desk_, *level, QStringLiteral("Return"), &error), qPrintable(error));
        field = WaitForField(*desk_, 10000, &error);
        QVERIFY2(field, qPrintable(QStringLiteral("no next round after Yes: ") + error));
        FieldShot next;
        QVERIFY2(WaitForShot(
                     *desk_, *field,
                     [&](const FieldShot& s) {
                         return harness::ManAtStart(s, pictures_, QStringLiteral("dancing"), nullptr);
                     },
                     5000, &next, &error),
                 qPrintable(QStringLiteral("the next round did not start: ") + error));

        // A steering key the player still presses, or holds down, as the
        // question comes leaves Yes the button Return presses: the game goes
        // on to its next box (No would end it).
        for (const bool held : {false, true}) {
            const QString how = held ? QStringLiteral("Right held") : QStringLiteral("Right");
            RoundOnDesk again;
            QVERIFY2(LoseRound(*desk_, pictures_, &*field, &again, &error), qPrintable(error));
            const bool sent = held ? desk_->HoldKey(again.box, QStringLiteral("Right"), 1500, &error)
                                   : desk_->PressKeys(again.box, {QStringLiteral("Right")}, &error);
            QVERIFY2(sent, qPrintable(error));
            QVERIFY2(!WaitFor([&] { return !StillUp(again.box.id); }, 300),
                     qPrintable(how + QStringLiteral(" answered \"You lost.  Play again?\"")));
            QVERIFY2(Answer(*desk_, again.box, QStringLiteral("Return"), &error), qPrintable(error));
            auto next = WaitForBox(*desk_, 10000, &error, again.box.id);
            QVERIFY2(next,
                     qPrintable(QStringLiteral("Return after ") + how + QStringLiteral(" answered No: ") + error));
            // The boxes that follow (the lives, the level), each answered
            // with Return, and then the next round.
            for (int i = 0; i < 4 && next; ++i) {
                QVERIFY2(Answer(*desk_, *next, QStringLiteral("Return"), &error), qPrintable(error));
                QString none;
                next = WaitForBox(*desk_, 2000, &none, next->id);
            }
            field = WaitForField(*desk_, 10000, &error);
            QVERIFY2(field, qPrintable(how + QStringLiteral(": ") + error));
        }
    }

    // Return answers "You lost.  Play again?" on its press; held on, it
    // repeats into the box that follows, "You lost all your lives.", which
    // must wait for a Return of its own (as the box after a win must with a
    // Return held through the landing). Answered with Return from then on,
    // the game goes through that box and the level question to its next
    // round.
    void anOkBoxWaitsForAFreshKey() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));
        DeskWindow field = g.field;
        RoundOnDesk r;
        QVERIFY2(LoseRound(*desk_, pictures_, &field, &r, &error), qPrintable(error));
        QVERIFY2(desk_->HoldKey(r.box, QStringLiteral("Return"), 1500, &error), qPrintable(error));
        const auto after = WaitForBox(*desk_, 10000, &error, r.box.id);
        QVERIFY2(after, qPrintable(QStringLiteral("no box after Yes: ") + error));
        QList<BoxOnDesk> later;
        QVERIFY2(GoOnToNextRound(*desk_, *after, QStringLiteral("Return"), &later, &field, &error), qPrintable(error));
        QVERIFY2(later.size() == 1,
                 qPrintable(QStringLiteral("after the held Return, %1 boxes before the next round, not 2 (\"You lost "
                                           "all your lives.\" and the level question): the held Return answered one")
                                .arg(later.size() + 1)));
    }

    // N answers No, and a Return typed straight after it (well within the
    // 100 ms Qt's box spends drawing a button pressed) does not turn it into
    // Yes. No to "You lost.  Play again?" ends the game once "You lost all
    // your lives." is answered; Yes would go on to the level question and
    // the next round.
    void theFirstAnswerIsTheAnswer() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));
        DeskWindow field = g.field;
        RoundOnDesk r;
        QVERIFY2(LoseRound(*desk_, pictures_, &field, &r, &error), qPrintable(error));
        QVERIFY2(WaitFor([&] { return desk_->HasKeyboard(r.box); }, 5000), "the question never got the keyboard");
        QVERIFY2(desk_->PressKeys(r.box, {QStringLiteral("n"), QStringLiteral("Return")}, &error), qPrintable(error));
        quint64 answered = r.box.id;
        int boxes = 0;
        for (;;) {
            std::optional<DeskWindow> box;
            bool fieldBack = false;
            const bool seen = WaitFor(
                [&] {
                    const GameWindows now = desk_->Look();
                    for (const DeskWindow& b : now.boxes)
                        if (b.id != answered) box = b;
                    fieldBack = now.boxes.isEmpty() && now.field.has_value();
                    return box || fieldBack || !desk_->Running();
                },
                10000);
            QVERIFY2(seen, "after N and Return, neither a box nor the field showed, and the game went on");
            QVERIFY2(!fieldBack, "N, then Return, answered \"You lost.  Play again?\" with Yes: the next round came");
            if (!box) break;
            QVERIFY2(++boxes <= 2, "N, then Return, answered \"You lost.  Play again?\" with Yes: more boxes came");
            QVERIFY2(Answer(*desk_, *box, QStringLiteral("Return"), &error), qPrintable(error));
            answered = box->id;
        }
        QVERIFY2(desk_->WaitForExit(5000), "the game did not end after No");
        QCOMPARE(desk_->ExitCode(), 0);
    }

    // The window manager is told the box is modal, where the game can tell
    // it: on X the box carries _NET_WM_STATE_MODAL and WM_TRANSIENT_FOR the
    // field, which is itself no modal window. Natively on Wayland Qt tells
    // the compositor only of a box Qt itself keeps modal, and Qt 6.8 then
    // drops the compositor's close of the field under it, which must end the
    // game (the ways out check that close on every desk).
    void theWindowManagerIsToldTheBoxIsModal() {
        if (desk_->Name().startsWith(QStringLiteral("wayland.")) &&
            !desk_->Name().endsWith(QStringLiteral(".xwayland")))
            QSKIP("the game is native here: the compositor is told of the box's parent, not that it is modal");
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));
        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        GameWindows with;
        const auto pause = WaitForBox(*desk_, 5000, &error, 0, &with);
        QVERIFY2(pause, qPrintable(error));
        if (pause->xprop.isEmpty())
            QSKIP("this desk lists the game's windows as the compositor sees them, not their X properties");
        QVERIFY2(pause->transient,
                 qPrintable(QStringLiteral("the box names no window it stands for:\n") + pause->xprop));
        QVERIFY2(pause->states.contains(QStringLiteral("MODAL")),
                 qPrintable(QStringLiteral("the box is not modal to the window manager (_NET_WM_STATE: %1):\n%2")
                                .arg(pause->states.join(QLatin1Char(' ')), pause->xprop)));
        QVERIFY2(with.field, "the field went away under the box");
        QVERIFY2(!with.field->states.contains(QStringLiteral("MODAL")),
                 qPrintable(QStringLiteral("the field itself is modal to the window manager:\n") + with.field->xprop));
        QVERIFY2(Answer(*desk_, *pause, QStringLiteral("Return"), &error), qPrintable(error));
        QVERIFY2(WaitForField(*desk_, 5000, &error), qPrintable(error));
    }

    // A click on the field while a box waits: the field takes nothing (the
    // box is modal), and the box stays in front of it, drawn, and answers
    // the keys.
    void aClickOnTheFieldLeavesTheBoxInFront() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error), qPrintable(error));
        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto pause = WaitForBox(*desk_, 5000, &error);
        QVERIFY2(pause, qPrintable(error));
        QVERIFY2(WaitFor([&] { return BoxDrawn(*desk_, *pause, &error); }, 3000), qPrintable(error));
        // Near the field's top left corner, well clear of the box.
        const auto field = desk_->Look().field;
        QVERIFY2(field, "the field went away under the box");
        QVERIFY2(desk_->Click(field->inner.topLeft() + QPoint(20, 20), &error), qPrintable(error));
        // The box may be shown anew (a Wayland client has no other way to
        // come to the front), so it is looked for again.
        std::optional<DeskWindow> box;
        QString why;
        const bool inFront = WaitFor(
            [&] {
                const GameWindows now = desk_->Look();
                box = now.boxes.isEmpty() ? std::nullopt : std::optional<DeskWindow>(now.boxes.first());
                return box && BoxDrawn(*desk_, *box, &why);
            },
            3000);
        QVERIFY2(inFront, qPrintable(QStringLiteral("the box is hidden behind the field after a click on it: ") + why));
        // Return, typed to whichever of the two the desktop left the keyboard
        // with (kwin keeps it on the field), answers the box.
        std::optional<DeskWindow> keyboard;
        QVERIFY2(WaitFor(
                     [&] {
                         const GameWindows now = desk_->Look();
                         keyboard.reset();
                         for (const DeskWindow& b : now.boxes)
                             if (desk_->HasKeyboard(b)) keyboard = b;
                         if (!keyboard && now.field && desk_->HasKeyboard(*now.field)) keyboard = now.field;
                         return keyboard.has_value();
                     },
                     5000),
                 "neither the box nor the field has the keyboard after the click");
        QVERIFY2(desk_->PressKeys(*keyboard, {QStringLiteral("Return")}, &error), qPrintable(error));
        QVERIFY2(WaitForField(*desk_, 5000, &error),
                 qPrintable(QStringLiteral("Return did not answer the box: ") + error));
        QVERIFY2(desk_->Running(), "the game ended");
    }
};

QTEST_GUILESS_MAIN(BoxesTest)
#include "test_boxes.moc"
