// SPDX-License-Identifier: MIT
// The ways out of the game, on every desk: saying No when it asks to go
// on, or closing the window through the desk, in play, paused, or under a
// box. Each ends the program with status 0, leaves no window behind and
// writes nothing.
#include <QtTest>

#include "harness/desk.h"

using namespace harness;
namespace L = harness::layout;

// Named ahead of its definition because the pointer-to-member alias and the metatype below need
// it, and both must stand before the class body that uses them.
class WaysOutTest;
// One way out, taken from a game whose field has just shown; a failed check
// inside it ends the test row.
using WayOut = void (WaysOutTest::*)(const StartedOnDesk& g);
// Qt Test stores data columns by metatype, so without this neither addColumn<WayOut> nor the
// QFETCH of a way would compile.
Q_DECLARE_METATYPE(WayOut)

class WaysOutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desk> desk_;
    Pictures pictures_;

    // The ways out, one each.
    void NoToTheNextLevelAfterAWin(const StartedOnDesk& g) {
        QString error;
        // WinRound takes the field by pointer and g is const, so it gets a copy.
        DeskWindow field = g.field;
        RoundOnDesk won;
        QVERIFY2(WinRound(*desk_, pictures_, &field, &won, &error), qPrintable(error));
        QVERIFY2(Answer(*desk_, won.box, QStringLiteral("Return"), &error), qPrintable(error));
        GameWindows with;
        // A win brings two boxes in a row: the one about the landing, answered with Return above,
        // then the question about the next level. The id of the answered box goes along with this
        // call.
        const auto level = WaitForBox(*desk_, 5000, &error, won.box.id, &with);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(!with.field, "the field stayed up behind the question about the next level");
        QVERIFY2(Answer(*desk_, *level, QStringLiteral("n"), &error), qPrintable(error));
    }

    void NoToPlayingAgainAfterALoss(const StartedOnDesk& g) {
        QString error;
        DeskWindow field = g.field;
        RoundOnDesk lost;
        QVERIFY2(LoseRound(*desk_, pictures_, &field, &lost, &error), qPrintable(error));
        QCOMPARE(lost.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(Answer(*desk_, lost.box, QStringLiteral("n"), &error), qPrintable(error));
        // At most the word that the lives are gone comes first; no round
        // follows.
        for (int more = 0; more < 3 && !desk_->WaitForExit(1500); ++more) {
            const GameWindows now = desk_->Look();
            QVERIFY2(!now.field, "a new round started after No");
            // With no box up yet, the pass does nothing and the next one waits again.
            if (!now.boxes.isEmpty()) {
                QCOMPARE(now.boxes.first().title, QStringLiteral("Tumblewick!"));
                QVERIFY2(Answer(*desk_, now.boxes.first(), QStringLiteral("Return"), &error), qPrintable(error));
            }
        }
    }

    void ClosingTheField(const StartedOnDesk& g) {
        QString error;
        QVERIFY2(desk_->Close(g.field, &error), qPrintable(error));
    }

    void AltF4(const StartedOnDesk& g) {
        QString error;
        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("alt+F4")}, &error), qPrintable(error));
    }

    void ClosingTheFieldWhilePaused(const StartedOnDesk& g) {
        QString error;
        QVERIFY2(desk_->PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        // The box has to be up before the next step, which looks at the desk once and does not
        // wait.
        QVERIFY2(WaitForBox(*desk_, 5000, &error), qPrintable(error));
        CloseTheFieldUnderTheBox();
    }

    // A Yes/No box cannot be closed itself, but the field behind it can.
    void ClosingTheFieldWhileAQuestionWaits(const StartedOnDesk& g) {
        QString error;
        DeskWindow field = g.field;
        RoundOnDesk lost;
        // The box after the loss is left unanswered, so it is still waiting when the field is
        // closed.
        QVERIFY2(LoseRound(*desk_, pictures_, &field, &lost, &error), qPrintable(error));
        CloseTheFieldUnderTheBox();
    }

    // Whichever box follows a landing left alone, won or lost.
    void ClosingTheFieldUnderTheBoxAfterALanding(const StartedOnDesk& g) {
        QString error;
        RoundOnDesk r;
        // The target ignores which bin is open and names the middle lane every time. If the middle
        // bin is the open one he wins, otherwise he loses, and a box follows either way.
        QVERIFY2(PlayRound(
                     *desk_, pictures_, g.field, [](int) { return int(L::kMiddleLane); }, &r, &error),
                 qPrintable(error));
        CloseTheFieldUnderTheBox();
    }

    // Callers make this their last step: a failed check returns from this method only, and the
    // caller would carry on after it. The field is looked up afresh, so its absence is reported
    // instead of a stale window being closed.
    void CloseTheFieldUnderTheBox() {
        QString error;
        const GameWindows now = desk_->Look();
        QVERIFY2(now.field,
                 qPrintable(QStringLiteral("the field went away under the box; the desk showed: ") + Shown(now)));
        QVERIFY2(!now.boxes.isEmpty(), "no box over the field");
        QVERIFY2(desk_->Close(*now.field, &error), qPrintable(error));
    }

    // What the desk showed, for a failure to say.
    QString Shown(const GameWindows& now) const {
        QStringList seen;
        if (now.field) seen << now.field->describe();
        for (const DeskWindow& box : now.boxes) seen << box.describe();
        if (now.others > 0) seen << QStringLiteral("%1 other windows").arg(now.others);
        // The exit code is asked for only once the game has stopped running.
        if (!desk_->Running()) seen << QStringLiteral("the game ended (exit %1)").arg(desk_->ExitCode());
        return seen.isEmpty() ? QStringLiteral("nothing") : seen.join(QStringLiteral(", "));
    }

private slots:
    // A skip or failure here keeps Qt Test from running the rows, so they can rely on desk_ being
    // set up.
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    // Each row carries a pointer to one of the methods above; a new way out needs its method and a
    // row here, and a place in underABox if it closes the field beneath a box.
    void endsCleanly_data() {
        QTest::addColumn<WayOut>("way");
        QTest::newRow("No to the next level after a win") << &WaysOutTest::NoToTheNextLevelAfterAWin;
        QTest::newRow("No to playing again after a loss") << &WaysOutTest::NoToPlayingAgainAfterALoss;
        QTest::newRow("the close button") << &WaysOutTest::ClosingTheField;
        QTest::newRow("Alt+F4") << &WaysOutTest::AltF4;
        QTest::newRow("the close button while paused") << &WaysOutTest::ClosingTheFieldWhilePaused;
        QTest::newRow("the close button while a question waits") << &WaysOutTest::ClosingTheFieldWhileAQuestionWaits;
        QTest::newRow("the close button under the box after a landing")
            << &WaysOutTest::ClosingTheFieldUnderTheBoxAfterALanding;
    }

    void endsCleanly() {
        QFETCH(WayOut, way);
        // Both skips come before StartGame, so a row this desk cannot perform starts no game.
        if (way == &WaysOutTest::AltF4 && !desk_->HasAltF4()) QSKIP("this desk has no Alt+F4 to close a window with");
        const bool underABox = way == &WaysOutTest::ClosingTheFieldWhilePaused ||
                               way == &WaysOutTest::ClosingTheFieldWhileAQuestionWaits ||
                               way == &WaysOutTest::ClosingTheFieldUnderTheBoxAfterALanding;
        // An empty answer means the desk does not refuse; a refusal skips only the three rows
        // picked out above.
        if (const QString refused = desk_->CloseUnderABoxRefused(); underABox && !refused.isEmpty())
            QSKIP(qPrintable(refused));
        StartedOnDesk g;
        QString error;
        QElapsedTimer clock;
        // Started before the game and handed to StartGame, so that g.shownAtMs and takenAtMs are
        // read from one clock. Shown at 1200 and taken at 3700 is reported as 2500 ms.
        clock.start();
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error, {.clock = &clock}), qPrintable(error));
        (this->*way)(g);
        // A failed QVERIFY2 inside the way out returns from that method alone, so without this
        // line the checks below would run on and pile further failures onto the first.
        if (QTest::currentTestFailed()) return;
        const qint64 takenAtMs = clock.elapsed();

        const QString row = QString::fromUtf8(QTest::currentDataTag());
        if (!desk_->WaitForExit(10000))
            QFAIL(qPrintable(QStringLiteral("the game is still running after: %1 (taken %2 ms after the field had "
                                            "settled); the desk shows: %3")
                                 .arg(row)
                                 .arg(takenAtMs - g.shownAtMs)
                                 .arg(Shown(desk_->Look()))));
        // Asked before the exit code, so a crash is reported as a crash and not as a mismatched
        // number.
        QVERIFY2(!desk_->Crashed(), "the game crashed on its way out");
        QCOMPARE(desk_->ExitCode(), 0);
        const QString left = desk_->WindowsLeftBehind();
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("a window of the game is left on the screen: ") + left));
        // Trimmed, so bare whitespace counts as silence; anything else on stderr fails the row and
        // is shown as the message.
        const QByteArray err = desk_->Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }
};

QTEST_GUILESS_MAIN(WaysOutTest)
#include "test_ways_out.moc"
