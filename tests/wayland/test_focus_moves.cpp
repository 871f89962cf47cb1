// SPDX-License-Identifier: MIT
// The keyboard focus moved to and fro between another program's window
// and the field, a hundred times, while a box waits natively on sway: the
// box keeps waiting and still answers, the game goes on, and nothing
// reaches the terminal (Qt's note on a keyboard leave it did not expect is
// about the compositor, and no business of the player's).
#include <QtTest>

#include "harness/wayland/sway_desk.h"

using namespace harness;

class FocusMovesTest : public QObject {
    Q_OBJECT

    SwayDesk desk_;
    Pictures pictures_;
    Child other_{QStringLiteral("another program")};

    // The window of another program: a second copy of the game, as good a
    // Wayland client as any.
    std::optional<View> StartOther(QString* error) {
        const QString program = desk_.Program(error);
        if (program.isEmpty()) return std::nullopt;
        QProcessEnvironment env = desk_.ClientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        if (!desk_.StartAsUser(other_, program, {}, env, error)) return std::nullopt;
        std::optional<View> found;
        WaitFor(
            [&] {
                for (const View& v : desk_.Views())
                    if (v.pid == other_.Pid() && v.visible) found = v;
                return found.has_value() || !other_.Running();
            },
            20000);
        if (!found && error) *error = QStringLiteral("the other program's window never showed");
        return found;
    }

    // Whether the box of the program `pid` holds the keyboard: any window
    // of it but its field. A box whose field took the keyboard takes it
    // back, and until it has, a move of the focus elsewhere could be
    // overtaken by it.
    bool BoxHasTheFocus(qint64 pid, qint64 fieldConId) const {
        for (const View& v : desk_.Views())
            if (v.pid == pid && v.focused && v.conId != fieldConId) return true;
        return false;
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void focusToAndFroWhileABoxWaitsSaysNothing() {
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error), qPrintable(error));
        QVERIFY2(desk_.PressKeys(g.field, {QStringLiteral("p")}, &error), qPrintable(error));
        QVERIFY2(WaitForBox(desk_, 10000, &error), qPrintable(error));
        const std::optional<View> other = StartOther(&error);
        QVERIFY2(other, qPrintable(error));
        // The other copy paused at once: a round of its own would land on a
        // busy machine while the focus still moves, and its next box come up
        // and take the keyboard from whichever window held it.
        QVERIFY2(desk_.PressKeys(other->conId, {QStringLiteral("p")}, &error), qPrintable(error));
        QVERIFY2(WaitFor(
                     [&] {
                         int shown = 0;
                         for (const View& v : desk_.Views())
                             if (v.pid == other_.Pid() && v.visible) ++shown;
                         return shown >= 2;
                     },
                     10000),
                 "the other copy's pause box never showed");
        for (int i = 0; i < 100; ++i) {
            // Each field in turn is given the focus, and the box over it takes
            // it back before the next move.
            for (const auto& [pid, fieldConId] :
                 {std::pair{other_.Pid(), other->conId}, std::pair{desk_.GamePid(), qint64(g.field.id)}}) {
                const ToolResult r =
                    desk_.Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] focus").arg(fieldConId)});
                QVERIFY2(r.ok(), qPrintable(r.describe()));
                if (!WaitFor([&] { return BoxHasTheFocus(pid, fieldConId); }, 5000)) {
                    // What sway showed instead, for the failure to say.
                    QStringList seen;
                    for (const View& v : desk_.Views())
                        seen << QStringLiteral("%1%2").arg(v.describe(),
                                                           v.focused ? QStringLiteral(" (focused)") : QString());
                    QFAIL(qPrintable(
                        QStringLiteral("time %1: the box of %2 did not take the keyboard back; sway "
                                       "shows: %3")
                            .arg(i + 1)
                            .arg(pid == desk_.GamePid() ? QStringLiteral("the game") : QStringLiteral("the other copy"))
                            .arg(seen.join(QStringLiteral("; ")))));
                }
            }
        }
        const auto box = WaitForBox(desk_, 10000, &error);
        QVERIFY2(box, qPrintable(error));
        QVERIFY2(Answer(desk_, *box, QStringLiteral("Return"), &error), qPrintable(error));
        QVERIFY2(WaitForField(desk_, 10000, &error), qPrintable(error));
        QVERIFY2(desk_.Running(), "the game ended");
        QVERIFY2(desk_.Stderr().isEmpty(), desk_.Stderr().constData());
    }
};

QTEST_GUILESS_MAIN(FocusMovesTest)
#include "test_focus_moves.moc"
