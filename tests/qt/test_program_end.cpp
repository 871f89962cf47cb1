// SPDX-License-Identifier: MIT
// How the program ends on the desktop: the window goes, and the event loop
// leaves with the program's exit status.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "test_field.h"

using testing::Rig;

namespace {

// Starts a field whose handlers end the program or unload the field, then checks the exit status
// and what remains of the window. The table test runs the real event loop and passes the chosen
// ending into the key handler, which throws or calls End; the closing row goes through the window
// instead. A QPointer taken while the window is up tells a destroyed window from one merely
// hidden.
enum class Ending { EndFromAKey, WindowClosed, HandlerFailed };

int VisibleWindows() {
    int visible = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) ++visible;
    return visible;
}

}  // namespace

// QVariant must know the type before addColumn and QFETCH can carry it; the macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Ending)

class ProgramEndTest : public QObject {
    Q_OBJECT
private slots:
    void theLoopLeavesWithTheExitStatus_data() {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("status");
        QTest::newRow("End from a key handler") << Ending::EndFromAKey << 0;
        QTest::newRow("the player closes the window") << Ending::WindowClosed << 0;
        QTest::newRow("a handler fails") << Ending::HandlerFailed << 1;
    }
    void theLoopLeavesWithTheExitStatus() {
        QFETCH(Ending, ending);
        QFETCH(int, status);
        Rig rig;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) {
            if (ending == Ending::HandlerFailed) throw std::runtime_error("test failure, as planned");
            rig.host.End();
        };
        rig.Start(nullptr, std::move(program));
        QPointer<QWidget> window = rig.Window();
        QVERIFY(window && window->isVisible());

        // Fires only once exec() is running. An exit asked for before that would have no loop to
        // leave, and exec() would then wait for giveUp.
        QTimer::singleShot(0, [&] {
            if (ending == Ending::WindowClosed)
                window->close();
            else
                QTest::keyClick(window, Qt::Key_Escape);
        });
        // 99 matches neither expected status, so a loop that never leaves fails the comparison
        // after 5 seconds instead of hanging.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(5000);
        QCOMPARE(QApplication::exec(), status);  // the loop main runs

        QVERIFY(rig.host.Ended());
        QCOMPARE(rig.host.ExitStatus(), status);
        QVERIFY(!rig.Window());
        QCOMPARE(VisibleWindows(), 0);
        // A window waiting on deleteLater is destroyed here, as no loop is running to do it before
        // the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(window.isNull(), "the window outlived its field");
    }

    void endingBeforeTheLoopRunsLeavesNothingBehind() {
        Rig rig;
        testing::Handlers program;
        program.load = [&] { rig.host.End(); };
        rig.Start(nullptr, std::move(program));
        QVERIFY(rig.host.Ended());
        QCOMPARE(rig.host.ExitStatus(), 0);
        QVERIFY(!rig.Window());
        QCOMPARE(VisibleWindows(), 0);
    }

    void unloadingTheFieldTakesItsWindowAndTimers() {
        Rig rig;
        int ticks = 0;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) { rig.host.UnloadField(); };
        rig.Start([&](testing::TestField& f) { f.AddTimer(20, [&] { ++ticks; }); }, std::move(program));
        QPointer<QWidget> window = rig.Window();
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 10000);
        QTest::keyClick(window, Qt::Key_Space);
        // keyClick delivers the key before it returns, so the count is taken after the unload. The
        // 200 ms wait spans ten intervals of 20 ms, enough for a surviving timer to show.
        const int ticksAtUnload = ticks;
        QVERIFY(!rig.Window());
        QVERIFY(!rig.host.Ended());
        QTest::qWait(200);
        QVERIFY(window.isNull());
        QCOMPARE(ticks, ticksAtUnload);
        QCOMPARE(VisibleWindows(), 0);
    }
};

QTEST_MAIN(ProgramEndTest)
#include "test_program_end.moc"
