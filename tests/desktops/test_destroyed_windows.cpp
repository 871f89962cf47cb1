// SPDX-License-Identifier: MIT
// Another client destroying one of the game's windows outright, as
// `xdotool windowclose` does (XDestroyWindow, not an unmap): the field gone
// ends the game as closing it would; an OK box gone counts as its OK and the
// round goes on; a Yes/No box gone, having no close of its own, ends the
// game as a closed window would. Never a process left without a window, and
// never a field that stands still for good.
#include <QtTest>

#include "harness/desk.h"
#include "harness/x11/x11_desk.h"

using namespace harness;
namespace L = harness::layout;

class DestroyedWindowsTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

    bool Destroy(quint64 window, QString* error) {
        const ToolResult r =
            desk_.Run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(window)});
        if (!r.ok() && error) *error = QStringLiteral("xdotool windowclose: ") + r.describe();
        return r.ok();
    }

    // A round lost, up to the box that asks whether to play again (a late
    // key that lets him win plays another).
    bool LoseARound(const DeskWindow& field, DeskWindow* box, QString* error) {
        DeskWindow from = field;
        RoundOnDesk r;
        if (!LoseRound(desk_, pictures_, &from, &r, error)) return false;
        *box = r.box;
        return true;
    }

    void ExpectEndedCleanly(const QString& way) {
        QVERIFY2(desk_.WaitForExit(10000),
                 qPrintable(QStringLiteral("the game is still running after ") + way + ": " +
                            QString::number(desk_.VisibleWindowsOf(desk_.GamePid()).size()) + " windows of it up"));
        QVERIFY2(!desk_.Crashed(), "the game crashed on its way out");
        QCOMPARE(desk_.ExitCode(), 0);
        QVERIFY2(desk_.WindowsNamed(QStringLiteral("Tumblewick")).isEmpty(),
                 "a window of the game is left on the screen");
        const QByteArray err = desk_.Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each test's game ends with it.
    void cleanup() { desk_.StopGame(); }

    void fieldDestroyedInPlay() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error), qPrintable(error));
        QVERIFY2(Destroy(g.field.id, &error), qPrintable(error));
        ExpectEndedCleanly(QStringLiteral("the field was destroyed"));
    }

    void fieldDestroyedBehindAQuestion() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error), qPrintable(error));
        DeskWindow question;
        QVERIFY2(LoseARound(g.field, &question, &error), qPrintable(error));
        QVERIFY2(Destroy(g.field.id, &error), qPrintable(error));
        ExpectEndedCleanly(QStringLiteral("the field was destroyed behind its question"));
    }

    void pauseBoxDestroyed() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error), qPrintable(error));
        QVERIFY2(desk_.PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto paused = WaitForBox(desk_, 5000, &error);
        QVERIFY2(paused, qPrintable(error));
        QVERIFY2(Destroy(paused->id, &error), qPrintable(error));
        // As after OK: the field is the player's again, and the bins come
        // five seconds on, the man lands and the next box asks.
        QVERIFY2(WaitForField(desk_, 5000, &error), qPrintable(QStringLiteral("the field is not back: ") + error));
        auto next = WaitForBox(desk_, 15000, &error, paused->id);
        QVERIFY2(next, qPrintable(QStringLiteral("the field stood still after its pause box went: ") + error));
        QVERIFY2(desk_.Running(), "the game ended");
        // He falls in the middle lane, where the open bin may be: a win is
        // told first, with OK, and the question comes after it.
        if (next->title == QStringLiteral("Tumblewick")) {
            const quint64 told = next->id;
            QVERIFY2(Answer(desk_, *next, QStringLiteral("Return"), &error), qPrintable(error));
            next = WaitForBox(desk_, 5000, &error, told);
            QVERIFY2(next, qPrintable(QStringLiteral("no question after the win: ") + error));
        }
        QCOMPARE(next->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(Answer(desk_, *next, QStringLiteral("n"), &error), qPrintable(error));
        // The last word on lives, if any, and out.
        for (int more = 0; more < 3 && !desk_.WaitForExit(1500); ++more) {
            const GameWindows now = desk_.Look();
            if (!now.boxes.isEmpty())
                QVERIFY2(Answer(desk_, now.boxes.first(), QStringLiteral("Return"), &error), qPrintable(error));
        }
        ExpectEndedCleanly(QStringLiteral("No after the pause box was destroyed"));
    }

    void questionDestroyed() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error), qPrintable(error));
        DeskWindow question;
        QVERIFY2(LoseARound(g.field, &question, &error), qPrintable(error));
        QCOMPARE(question.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(Destroy(question.id, &error), qPrintable(error));
        ExpectEndedCleanly(QStringLiteral("the play-again question was destroyed"));
    }
};

QTEST_GUILESS_MAIN(DestroyedWindowsTest)
#include "test_destroyed_windows.moc"
