// SPDX-License-Identifier: MIT
// The field's timers tick on the Qt event loop at their interval, and stand
// still while a message box waits.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QWindow>
#include <QtTest>

#include "box_answerer.h"
#include "test_field.h"

using testing::Rig;
using testing::TestField;
using testing::WhenBoxWaits;

class TimersTest : public QObject {
    Q_OBJECT
private slots:
    void ticksAtItsInterval_data() {
        QTest::addColumn<int>("interval");
        QTest::newRow("40 ms") << 40;
        QTest::newRow("100 ms, the falling stars' pace") << 100;
    }
    void ticksAtItsInterval() {
        QFETCH(int, interval);
        constexpr int kTicks = 6;
        Rig rig;
        QList<double> ticks;  // play time of each
        testing::Handlers program;
        double started = 0;
        program.load = [&] { started = rig.host.PlayNowMs(); };
        rig.Start([&](TestField& f) { f.AddTimer(interval, [&] { ticks << rig.host.PlayNowMs(); }); },
                  std::move(program));

        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= kTicks, 10000);
        // Never ahead of the schedule the interval sets, counted from when
        // the timer was switched on...
        for (int i = 0; i < ticks.size(); ++i)
            QVERIFY2(ticks[i] - started >= (i + 1) * interval - 1.0,
                     qPrintable(QStringLiteral("tick %1 came at %2 ms").arg(i).arg(ticks[i] - started)));
        // ...and, on average, not lagging far behind it.
        const double average = (ticks.last() - ticks.first()) / (ticks.size() - 1);
        QVERIFY2(average < interval * 3, qPrintable(QStringLiteral("%1 ms apart on average").arg(average)));
    }

    // Each tick costs the event loop about one wake-up: a wake-up booked
    // too early that books itself again would keep the tick on time while
    // burning the processor, and only the count of wake-ups shows it.
    void wakesAboutOnceATick() {
        constexpr int kInterval = 40, kTicks = 10;
        // Besides the tick's own: the odd wake-up for a posted event or a
        // deferred delete that falls between two ticks.
        constexpr double kMostWakeupsATick = 4.0;
        Rig rig;
        int ticks = 0, wakeups = 0;
        QEventLoop loop;  // runs nothing but the field's timer while counting
        int quitAt = -1;
        rig.Start([&](TestField& f) {
            f.AddTimer(kInterval, [&] {
                if (++ticks == quitAt) loop.quit();
            });
        });
        // Let the start (the window shown, its first paint) settle first.
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 10000);
        auto* dispatcher = QAbstractEventDispatcher::instance();
        QVERIFY(dispatcher);
        const int ticksBefore = ticks;
        quitAt = ticks + kTicks;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);  // should the ticks stop
        const auto counting = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [&] { ++wakeups; });
        loop.exec();
        disconnect(counting);
        QVERIFY2(ticks >= quitAt, qPrintable(QStringLiteral("only %1 ticks in 10 s").arg(ticks - ticksBefore)));
        const int counted = ticks - ticksBefore;
        QVERIFY2(wakeups <= kMostWakeupsATick * counted,
                 qPrintable(QStringLiteral("%1 wake-ups for %2 ticks").arg(wakeups).arg(counted)));
    }

    void aSwitchedOffTimerStaysQuiet() {
        Rig rig;
        int ticks = 0;
        host::Timer* timer = nullptr;
        rig.Start([&](TestField& f) {
            timer = &f.AddTimer(30, [&] {
                if (++ticks == 3) timer->Enabled = false;
            });
        });
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 10000);
        QTest::qWait(300);
        QCOMPARE(ticks, 3);
    }

    // The desktop took its time over putting the window up (here: the
    // program held the loop for a while after the show). The timers count
    // from when the window was on the screen, not from the show.
    void startsWhenTheWindowIsOnTheScreen() {
        constexpr int kInterval = 100, kHeldMs = 700;
        Rig rig;
        QList<double> ticks;  // play time of each
        double shownAt = -1;
        testing::Handlers program;
        program.load = [&] { shownAt = rig.host.PlayNowMs(); };
        rig.Start([&](TestField& f) { f.AddTimer(kInterval, [&] { ticks << rig.host.PlayNowMs(); }); },
                  std::move(program));
        QThread::msleep(kHeldMs);
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 10000);
        QVERIFY(rig.Window()->windowHandle() && rig.Window()->windowHandle()->isExposed());
        const double first = ticks.first() - shownAt;
        QVERIFY2(first >= kInterval - 1.0 && first < kHeldMs / 2,
                 qPrintable(QStringLiteral("the first tick came %1 ms of play after the show").arg(first)));
    }

    void standsStillWhileABoxWaits() {
        constexpr int kInterval = 100;
        constexpr int kBoxWait = 600;
        Rig rig;
        QElapsedTimer real;
        QList<qint64> ticks;  // real time of each
        qint64 boxOpened = -1, boxClosed = -1;
        auto tick = [&] {
            ticks << real.elapsed();
            if (ticks.size() != 2) return;
            boxOpened = real.elapsed();
            rig.host.MsgBox("Paused", host::kOkOnly, "Tumblewick!");
            boxClosed = real.elapsed();
        };
        real.start();
        rig.Start([&](TestField& f) { f.AddTimer(kInterval, tick); });
        auto watch = WhenBoxWaits([](QMessageBox& box) { box.accept(); }, kBoxWait);

        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 5, 10000);
        QVERIFY(watch->seen);
        QVERIFY(boxClosed - boxOpened >= kBoxWait - 50);
        for (qint64 tick : ticks) QVERIFY2(tick <= boxOpened || tick >= boxClosed, "a tick while the box waited");
        // The tick that asked had just fired, so the next is a whole interval
        // of play away once the box has gone: not at once, as it would be if
        // the wait had counted.
        const qint64 firstAfter = ticks[2] - boxClosed;
        QVERIFY2(firstAfter >= kInterval / 4,
                 qPrintable(QStringLiteral("ticked %1 ms after the box closed").arg(firstAfter)));
    }
};

QTEST_MAIN(TimersTest)
#include "test_timers.moc"
