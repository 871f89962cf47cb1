// SPDX-License-Identifier: MIT
// Long play with a restless player: the real program in its own X server,
// random keys at random moments, pauses, every box answered (now and then
// with No, and the game started again). It must never crash or hang, leave
// no window behind when it ends, and its memory must stay flat once warm.
//
// TUMBLEWICK_SOAK_SECONDS sets how long it plays (60 by default);
// TUMBLEWICK_SOAK_SEED repeats a run; TUMBLEWICK_SOAK_PROGRAM plays another
// copy of the game than this build's. It prints its figures as it ends.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

#include "harness/x11/x11_desk.h"
#include "support/process_status.h"

using namespace harness;

namespace {

// Growth of resident memory allowed over one game once it is warm (its
// first box answered and ten seconds played). Each message box costs Qt
// about 2 kB of icon cache for good, so even a twenty-minute soak's few
// hundred boxes stay well under one MiB; 8 MiB is a clear leak, not noise.
// Under AddressSanitizer freed memory waits in a quarantine before it is
// reused (256 MiB by default, which would hide any leak a soak can find);
// there the game gets a 16 MiB quarantine and the bound grows by that.
constexpr long long kGrowthKb = TUMBLEWICK_SOAK_GROWTH_KB;
constexpr int kQuarantineMb = TUMBLEWICK_SOAK_QUARANTINE_MB;
// A box comes at least every round (about 15 s at level 1, a pause makes
// it longer by the time it waits); none for this long means it hangs.
constexpr qint64 kBoxAtLeastEveryMs = 45000;

int SoakSeconds() {
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("TUMBLEWICK_SOAK_SECONDS", &ok);
    return ok && s > 0 ? s : 60;
}

QString SoakProgram() {
    const QString other = qEnvironmentVariable("TUMBLEWICK_SOAK_PROGRAM");
    return other.isEmpty() ? BuiltProgram() : other;
}

quint32 SoakSeed() {
    bool ok = false;
    const quint32 s = qEnvironmentVariable("TUMBLEWICK_SOAK_SEED").toUInt(&ok);
    return ok ? s : QRandomGenerator::global()->generate();
}

// N answers No where a box asks Yes or No; a box with OK alone stays up.
bool SayNo(X11Desk& desk, const DeskWindow& box) {
    if (!desk.PressKeys(box.id, {QStringLiteral("n")})) return false;
    return WaitFor(
        [&] {
            for (quint64 id : desk.VisibleWindowsOf(desk.GamePid()))
                if (id == box.id) return false;
            return true;
        },
        1000, 50);
}

struct Figures {
    int games = 0, rounds = 0, keys = 0, boxes = 0, pauses = 0, noes = 0, untold = 0;
    long long firstWarmKb = 0, lastKb = 0, peakKb = 0, worstGrowthKb = 0;
    double cpuMs = 0, aliveMs = 0;
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void randomPlayStaysUpAndFlat() {
        const int seconds = SoakSeconds();
        const quint32 seed = SoakSeed();
        qInfo("soak: %d s of %s, seed %u (TUMBLEWICK_SOAK_SEED=%u repeats it)", seconds, qPrintable(SoakProgram()),
              seed, seed);
        QRandomGenerator random(seed);
        Figures fig;
        QElapsedTimer clock;
        clock.start();
        QString error;
        // The figures, whether the soak passes or not.
        const auto report = qScopeGuard([&] {
            qInfo(
                "soak figures: %.0f s, %d games (%d ended by stray keys in a box), %d rounds, %d keys, %d boxes "
                "answered (%d with No), %d pauses; "
                "VmRSS warm %lld kB, end %lld kB, peak %lld kB, worst growth in one game %lld kB (bound %lld); "
                "CPU %.1f ms per second alive",
                clock.elapsed() / 1000.0, fig.games, fig.untold, fig.rounds, fig.keys, fig.boxes, fig.noes, fig.pauses,
                fig.firstWarmKb, fig.lastKb, fig.peakKb, fig.worstGrowthKb, kGrowthKb,
                fig.aliveMs > 0 ? fig.cpuMs * 1000.0 / fig.aliveMs : 0.0);
        });

        while (clock.elapsed() < seconds * 1000LL) {
            // One game, from its start to its end or the end of the soak.
            ++fig.games;
            QStringList env;
            if (kQuarantineMb > 0) {
                const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
                env << QStringLiteral("ASAN_OPTIONS=%1%2quarantine_size_mb=%3")
                           .arg(asan, asan.isEmpty() ? QString() : QStringLiteral(":"))
                           .arg(kQuarantineMb);
            }
            const GameCopy program{SoakProgram(), {}};
            QVERIFY2(desk_.StartGame(env, &error, &program), qPrintable(error));
            QElapsedTimer life;
            life.start();
            qint64 lastBoxAt = 0, lastSampleAt = -1000;
            long long warmKb = 0;
            int gameBoxes = 0, gameWins = 0;
            double gameCpuMs = 0;
            bool pausePressed = false, boxBefore = false, saidNo = false;
            QStringList recent;  // the last things done, for a failure to tell
            auto note = [&](const QString& what) {
                recent << QStringLiteral("%1 ms %2").arg(life.elapsed()).arg(what);
                if (recent.size() > 24) recent.removeFirst();
            };

            while (desk_.Running() && clock.elapsed() < seconds * 1000LL) {
                if (life.elapsed() - lastSampleAt >= 1000) {
                    lastSampleAt = life.elapsed();
                    const long long kb = ResidentKb(desk_.GamePid());
                    if (kb > 0) {
                        fig.lastKb = kb;
                        fig.peakKb = std::max(fig.peakKb, kb);
                        if (!warmKb && gameBoxes > 0 && life.elapsed() >= 10000) warmKb = kb;
                        if (warmKb) {
                            fig.worstGrowthKb = std::max(fig.worstGrowthKb, kb - warmKb);
                            if (!fig.firstWarmKb) fig.firstWarmKb = warmKb;
                        }
                    }
                    QVERIFY2(!warmKb || kb - warmKb <= kGrowthKb,
                             qPrintable(QStringLiteral("resident memory grew from %1 kB to %2 kB (more than %3 kB) "
                                                       "after %4 boxes; seed %5")
                                            .arg(warmKb)
                                            .arg(kb)
                                            .arg(kGrowthKb)
                                            .arg(fig.boxes)
                                            .arg(seed)));
                    if (const double cpu = CpuMs(desk_.GamePid()); cpu > 0) gameCpuMs = cpu;
                }
                const GameWindows w = desk_.Look();
                if (life.elapsed() - lastBoxAt > kBoxAtLeastEveryMs) {
                    QString up;
                    if (w.field) up += QStringLiteral("field ") + w.field->describe() + QLatin1Char(' ');
                    for (const DeskWindow& b : w.boxes) up += QStringLiteral("box ") + b.describe() + QLatin1Char(' ');
                    const QString shot = SaveForLater(desk_.Screenshot(), QStringLiteral("soak-hang"));
                    // Where it is stuck, for whoever reads the failure.
                    if (OnPath(QStringLiteral("gdb"))) {
                        const ToolResult bt =
                            RunTool(QStringLiteral("gdb"),
                                    {QStringLiteral("-p"), QString::number(desk_.GamePid()), QStringLiteral("-batch"),
                                     QStringLiteral("-ex"), QStringLiteral("thread apply all bt")},
                                    QProcessEnvironment::systemEnvironment(), 60000);
                        qInfo("soak: the game's threads:\n%s", bt.out.constData());
                    }
                    QFAIL(qPrintable(QStringLiteral("no box for %1 s: the game hangs (seed %2); up: %3; "
                                                    "screen in %4; before that: %5")
                                         .arg(kBoxAtLeastEveryMs / 1000)
                                         .arg(seed)
                                         .arg(up.isEmpty() ? QStringLiteral("nothing") : up, shot,
                                              recent.join(QStringLiteral("; ")))));
                }
                QVERIFY2(w.others == 0, "the game shows a window that is neither its field nor a box");
                if (!w.boxes.isEmpty()) {
                    const DeskWindow& box = w.boxes.first();
                    if (!boxBefore) {
                        if (box.title == QStringLiteral("Tumblewick"))
                            ++fig.rounds, ++gameWins;  // won
                        else if (!pausePressed)
                            ++fig.rounds;  // lost
                    }
                    pausePressed = false;
                    lastBoxAt = life.elapsed();
                    // Mostly Yes (or OK), now and then No: that ends the game
                    // after a landing, and a fresh one starts.
                    const bool no = random.bounded(20) == 0;
                    bool saidIt = false;
                    if (no) {
                        // Told, even when the box was slow to go and the
                        // harness fell back to Return.
                        saidNo = true;
                        saidIt = SayNo(desk_, box);
                        if (saidIt) ++fig.noes;
                    }
                    note(QStringLiteral("box \"%1\" (field %2) answered with %3")
                             .arg(box.title, w.field ? QStringLiteral("up") : QStringLiteral("gone"),
                                  saidIt ? QStringLiteral("n (No)") : QStringLiteral("Return")));
                    if (!saidIt && !Answer(desk_, box, QStringLiteral("Return"), &error)) {
                        // It may have ended on its own meanwhile (a beaten game).
                        QVERIFY2(
                            !desk_.Running() || desk_.Look().boxes.isEmpty() || desk_.Look().boxes.first().id != box.id,
                            qPrintable(error));
                    }
                    ++fig.boxes;
                    ++gameBoxes;
                    if (no) ++fig.noes, saidNo = true;
                    boxBefore = true;
                    continue;
                }
                boxBefore = false;
                if (!w.field) {  // between one window and the next, or on its way out
                    if (recent.isEmpty() || !recent.last().endsWith(QStringLiteral("nothing up")))
                        note(QStringLiteral("nothing up"));
                    // Waiting here lets the harness see the game end, too.
                    WaitFor([&] { return !desk_.Running(); }, 200, 50);
                    continue;
                }

                const int roll = random.bounded(100);
                if (roll < 20) {
                    // The player stops and watches; a landing may end it.
                    ++fig.pauses;
                    note(QStringLiteral("watch"));
                    WaitFor([&] { return !desk_.Running() || !desk_.Look().boxes.isEmpty(); },
                            50 + random.bounded(1500), 50);
                    continue;
                }
                static const char* const kKeys[] = {"Left", "Right", "Left", "Right", "Left", "Right",
                                                    "p",    "space", "Up",   "Down",  "a",    "Escape"};
                QString key = QString::fromLatin1(kKeys[random.bounded(int(std::size(kKeys)))]);
                if (key == QStringLiteral("p") && random.bounded(3) != 0) key = QStringLiteral("Left");
                if (desk_.PressKeys(w.field->id, {key})) {
                    ++fig.keys;
                    note(key);
                    if (key == QStringLiteral("p")) pausePressed = true;
                }
            }
            fig.aliveMs += life.elapsed();
            fig.cpuMs += gameCpuMs;

            if (desk_.Running()) {
                // The soak is over: say No at the next question and see it go.
                const bool gone = WaitFor(
                    [&] {
                        const GameWindows w = desk_.Look();
                        if (!w.boxes.isEmpty() && !SayNo(desk_, w.boxes.first()))
                            Answer(desk_, w.boxes.first(), QStringLiteral("Return"), nullptr);
                        return !desk_.Running();
                    },
                    60000, 100);
                QVERIFY2(gone, "the game did not end after No");
            } else if (!saidNo && gameWins < 10) {
                // Not told No, not beaten. Keys meant for the field can
                // reach a box that has just come up: an arrow moves its
                // focus to No, and Space or Return then answers it, as for
                // a player. The end must be as clean as any other.
                ++fig.untold;
            }
            QVERIFY2(desk_.WaitForExit(10000), "the game did not end");
            QVERIFY2(!desk_.Crashed(), "the game crashed");
            QCOMPARE(desk_.ExitCode(), 0);
            const QByteArray err = desk_.Stderr();
            QVERIFY2(err.isEmpty(), err.constData());
            QVERIFY2(WaitFor([&] { return desk_.WindowsNamed(QStringLiteral("^Tumblewick")).isEmpty(); }, 5000),
                     "a window of the game is left behind");
        }

        QVERIFY2(fig.boxes > 0 && fig.keys > 0, "the soak never played");
        // The game idles at well under 1 % of a core; half a core over the
        // whole run would mean it spins.
        QVERIFY2(fig.cpuMs * 1000.0 / fig.aliveMs < 500.0, "the game kept the processor busy");
    }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "test_soak.moc"
