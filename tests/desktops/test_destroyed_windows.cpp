// SPDX-License-Identifier: MIT
// Another client destroying one of the game's windows outright, as
// `xdotool windowclose` does (XDestroyWindow, not an unmap): the field gone
// ends the game as closing it would; an OK box gone counts as its OK and the
// round goes on; a Yes/No box gone, having no close of its own, ends the
// game as a closed window would. Never a process left without a window, and
// never a field that stands still for good.
#include <QtTest>

#include "harness/desk_play.h"
#include "harness/x11/fixture.h"
#include "harness/x11_desk.h"

using namespace x11test;
namespace L = x11test::layout;

class DestroyedWindowsTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;

    bool Destroy(quint64 window, QString* error) {
        const ToolResult r =
            session_.Run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(window)});
        if (!r.ok() && error) *error = QStringLiteral("xdotool windowclose: ") + r.describe();
        return r.ok();
    }

    // A round lost, up to the box that asks whether to play again (a late
    // key that lets him win plays another).
    bool LoseARound(Game& game, const WindowInfo& field, WindowInfo* box, QString* error) {
        harness::X11Desk desk(game);
        WindowInfo from = field;
        harness::RoundOnDesk r;
        if (!harness::LoseRound(desk, pictures_, &from, &r, error)) return false;
        *box = r.box;
        return true;
    }

    void ExpectEndedCleanly(Game& game, const QString& way) {
        QVERIFY2(game.WaitForExit(10000),
                 qPrintable(QStringLiteral("the game is still running after ") + way + ": " +
                            QString::number(session_.VisibleWindowsOf(game.Pid()).size()) + " windows of it up"));
        QVERIFY2(!game.Crashed(), "the game crashed on its way out");
        QCOMPARE(game.ExitCode(), 0);
        QVERIFY2(session_.WindowsNamed(QStringLiteral("Tumblewick")).isEmpty(),
                 "a window of the game is left on the screen");
        const QByteArray err = game.Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }

private slots:
    void initTestCase() { X11_START_SESSION(session_, pictures_); }

    void fieldDestroyedInPlay() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        QVERIFY2(Destroy(g.field.id, &error), qPrintable(error));
        ExpectEndedCleanly(*g.game, QStringLiteral("the field was destroyed"));
    }

    void fieldDestroyedBehindAQuestion() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        WindowInfo question;
        QVERIFY2(LoseARound(*g.game, g.field, &question, &error), qPrintable(error));
        QVERIFY2(Destroy(g.field.id, &error), qPrintable(error));
        ExpectEndedCleanly(*g.game, QStringLiteral("the field was destroyed behind its question"));
    }

    void pauseBoxDestroyed() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        Game& game = *g.game;
        QVERIFY2(session_.PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto paused = game.WaitForBox(5000, &error);
        QVERIFY2(paused, qPrintable(error));
        QVERIFY2(Destroy(paused->id, &error), qPrintable(error));
        // As after OK: the field is the player's again, and the bins come
        // five seconds on, the man lands and the next box asks.
        QVERIFY2(game.WaitForField(5000, &error), qPrintable(QStringLiteral("the field is not back: ") + error));
        auto next = game.WaitForBox(15000, &error, paused->id);
        QVERIFY2(next, qPrintable(QStringLiteral("the field stood still after its pause box went: ") + error));
        QVERIFY2(game.Running(), "the game ended");
        // He falls in the middle lane, where the open bin may be: a win is
        // told first, with OK, and the question comes after it.
        if (next->title == QStringLiteral("Tumblewick")) {
            const quint64 told = next->id;
            QVERIFY2(game.Answer(*next, QStringLiteral("Return"), &error), qPrintable(error));
            next = game.WaitForBox(5000, &error, told);
            QVERIFY2(next, qPrintable(QStringLiteral("no question after the win: ") + error));
        }
        QCOMPARE(next->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(game.Answer(*next, QStringLiteral("n"), &error), qPrintable(error));
        // The last word on lives, if any, and out.
        for (int more = 0; more < 3 && !game.WaitForExit(1500); ++more) {
            const Game::Windows now = game.Look();
            if (!now.boxes.isEmpty())
                QVERIFY2(game.Answer(now.boxes.first(), QStringLiteral("Return"), &error), qPrintable(error));
        }
        ExpectEndedCleanly(game, QStringLiteral("No after the pause box was destroyed"));
    }

    void questionDestroyed() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        WindowInfo question;
        QVERIFY2(LoseARound(*g.game, g.field, &question, &error), qPrintable(error));
        QCOMPARE(question.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(Destroy(question.id, &error), qPrintable(error));
        ExpectEndedCleanly(*g.game, QStringLiteral("the play-again question was destroyed"));
    }
};

QTEST_GUILESS_MAIN(DestroyedWindowsTest)
#include "test_destroyed_windows.moc"
