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

    bool GameHasTheFocus() const {
        for (const View& v : desk_.GameViews())
            if (v.focused) return true;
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
        for (int i = 0; i < 100; ++i) {
            QVERIFY2(desk_.Focus(other->conId, &error), qPrintable(error));
            // The field is given the focus; the box that waits may take it
            // back at once, so either of the game's windows will do.
            const ToolResult r =
                desk_.Run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] focus").arg(g.field.id)});
            QVERIFY2(r.ok(), qPrintable(r.describe()));
            QVERIFY2(WaitFor([&] { return GameHasTheFocus(); }, 5000),
                     qPrintable(QStringLiteral("the game never had the focus back, time %1").arg(i + 1)));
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
