// SPDX-License-Identifier: MIT
// The ways out of the game: saying No when it asks to go on, or closing
// the window through the window manager. Each ends the program with status
// 0 and leaves no window behind.
#include <QtTest>

#include "harness/fixture.h"

using namespace x11test;
namespace L = x11test::layout;

class WaysOutTest;
// One way out, taken from a game whose field has just shown; a failed check
// inside it ends the test row.
using WayOut = void (WaysOutTest::*)(Game& game, const StartedGame& g);
Q_DECLARE_METATYPE(WayOut)

class WaysOutTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;

    // Where openbox draws the close button: the right end of the title bar.
    static QPoint CloseButtonOf(const WindowInfo& w) {
        const QRect outer = w.outer();
        return {outer.right() - w.frame.right() - 9, outer.top() + w.frame.top() / 2};
    }

    // Plays rounds, answering the boxes between them, until one ends the
    // way `wanted` says (won or lost); gives the box that followed its landing.
    bool PlayUntil(Game& game, WindowInfo field, bool wanted, WindowInfo* box, QString* error) {
        for (int round = 1; round <= 10; ++round) {
            RoundReport r;
            auto target = [&](int open) { return wanted ? open : (open == L::kMiddleLane ? 0 : int(L::kMiddleLane)); };
            if (!PlayRound(game, pictures_, field, target, &r, error)) return false;
            const bool won = r.box.title == QStringLiteral("Tumblewick");
            if (won == wanted) {
                *box = r.box;
                return true;
            }
            if (!GoOnToNextRound(game, r.box, QStringLiteral("Return"), nullptr, &field, error)) return false;
        }
        *error = QStringLiteral("ten rounds and no round %1").arg(wanted ? QStringLiteral("won") : QStringLiteral("lost"));
        return false;
    }

    // The ways out, one each.
    void NoToTheNextLevelAfterAWin(Game& game, const StartedGame& g) {
        QString error;
        WindowInfo won;
        QVERIFY2(PlayUntil(game, g.field, true, &won, &error), qPrintable(error));
        QVERIFY2(game.Answer(won, QStringLiteral("Return"), &error), qPrintable(error));
        Game::Windows with;
        const auto level = game.WaitForBox(5000, &error, won.id, &with);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(!with.field, "the field stayed up behind the question about the next level");
        QVERIFY2(game.Answer(*level, QStringLiteral("n"), &error), qPrintable(error));
    }

    void NoToPlayingAgainAfterALoss(Game& game, const StartedGame& g) {
        QString error;
        WindowInfo lost;
        QVERIFY2(PlayUntil(game, g.field, false, &lost, &error), qPrintable(error));
        QCOMPARE(lost.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(game.Answer(lost, QStringLiteral("n"), &error), qPrintable(error));
        // At most the word that the lives are gone comes first; no round
        // follows.
        for (int more = 0; more < 3 && !game.WaitForExit(1500); ++more) {
            Game::Windows now = game.Look();
            QVERIFY2(!now.field, "a new round started after No");
            if (!now.boxes.isEmpty()) {
                QCOMPARE(now.boxes.first().title, QStringLiteral("Tumblewick!"));
                QVERIFY2(game.Answer(now.boxes.first(), QStringLiteral("Return"), &error), qPrintable(error));
            }
        }
    }

    void TheCloseButton(Game&, const StartedGame& g) {
        QString error;
        QVERIFY2(session_.ClickAt(CloseButtonOf(g.field), &error), qPrintable(error));
    }

    void AltF4(Game&, const StartedGame& g) {
        QString error;
        QVERIFY2(session_.PressKeys(g.field.id, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
    }

    void TheCloseButtonWhilePaused(Game& game, const StartedGame& g) {
        QString error;
        QVERIFY2(session_.PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        QVERIFY2(game.WaitForBox(5000, &error), qPrintable(error));
        QVERIFY2(session_.ClickAt(CloseButtonOf(g.field), &error), qPrintable(error));
    }

    // A Yes/No box cannot be closed itself, but the field behind it can.
    void TheCloseButtonWhileAQuestionWaits(Game& game, const StartedGame& g) {
        QString error;
        WindowInfo lost;
        QVERIFY2(PlayUntil(game, g.field, false, &lost, &error), qPrintable(error));
        QVERIFY2(session_.ClickAt(CloseButtonOf(g.field), &error), qPrintable(error));
    }

private slots:
    void initTestCase() { X11_START_SESSION(session_, pictures_); }

    void endsCleanly_data() {
        QTest::addColumn<WayOut>("way");
        QTest::newRow("No to the next level after a win") << &WaysOutTest::NoToTheNextLevelAfterAWin;
        QTest::newRow("No to playing again after a loss") << &WaysOutTest::NoToPlayingAgainAfterALoss;
        QTest::newRow("the close button") << &WaysOutTest::TheCloseButton;
        QTest::newRow("Alt+F4") << &WaysOutTest::AltF4;
        QTest::newRow("the close button while paused") << &WaysOutTest::TheCloseButtonWhilePaused;
        QTest::newRow("the close button while a question waits") << &WaysOutTest::TheCloseButtonWhileAQuestionWaits;
    }

    void endsCleanly() {
        QFETCH(WayOut, way);
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        Game& game = *g.game;
        (this->*way)(game, g);
        if (QTest::currentTestFailed()) return;

        const QString row = QString::fromUtf8(QTest::currentDataTag());
        QVERIFY2(game.WaitForExit(10000), qPrintable(QStringLiteral("the game is still running after: ") + row));
        QVERIFY2(!game.Crashed(), "the game crashed on its way out");
        QCOMPARE(game.ExitCode(), 0);
        QVERIFY2(session_.WindowsNamed(QStringLiteral("Tumblewick")).isEmpty(), "a window of the game is left on the screen");
        const QByteArray err = game.Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }
};

QTEST_GUILESS_MAIN(WaysOutTest)
#include "test_ways_out.moc"
