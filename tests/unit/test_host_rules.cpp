// SPDX-License-Identifier: MIT
// The forms host's own rules, on a small window of our own and the simulated
// backend: the position grid, numbers, the field's lifecycle, timers, one
// handler at a time, and End.
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "host/forms_host.h"
#include "host/hosted_program.h"
#include "host/keys.h"
#include "host/random_source.h"
#include "host/sim/sim_backend.h"
#include "support/bmp_files.h"

namespace {

const host::WindowDesign kWindow{
    .caption = "Test", .scaleWidth = 1500, .scaleHeight = 1500, .outerWidth = 1590, .outerHeight = 1875};
// The slow timer is on from the design, as no enabled value is given, and the fast one is off
// until a test switches it on. Tests can thus watch one timer alone or the two side by side.
const host::ControlDesign kSlow{.interval = 500};
const host::ControlDesign kFast{.interval = 100, .enabled = false};
const host::ControlDesign kBox{.left = 10, .top = 20, .width = 30, .height = 40};

// The smallest field that shows the rules: one timer that runs from the load, one that waits, and
// an image whose design values (left 10, width 30) the tests look for after a reload or a failed
// picture.
class TestForm final : public host::Form {
public:
    explicit TestForm(host::FormsHost& host) : host::Form(kWindow), tmrSlow(host), tmrFast(host) {
        Place(tmrSlow, kSlow);
        Place(tmrFast, kFast);
        Place(imgBox, kBox, host::Picture{});
    }
    host::Timer tmrSlow, tmrFast;
    host::Image imgBox;
};

// A program whose handlers log what ran, with hooks a test can set.
class LoggingProgram final : public host::Program {
public:
    explicit LoggingProgram(host::FormsHost& host) : host_(host) {}

    // Entries read "name@time", with the time in milliseconds of play, apart from keys, which are
    // logged without one. Comparing the whole log checks what ran, when, and that nothing else
    // did.
    std::vector<std::string> log;
    // A hook runs after its entry is logged, so the entry is there even when the hook ends the
    // program or throws. Hooks may be left empty.
    std::function<void()> onSlow, onFast, onLoad;
    std::function<void(host::Integer)> onKey;

    // The host puts this name in front of its warnings, which is why tests look for lines starting
    // with "test: ".
    std::string_view Name() const override { return "test"; }
    // Runs for each load of the field, so a reloaded field gets fresh timers with the same
    // handlers. The handlers hold a pointer to this program, which must therefore outlive the
    // field.
    std::unique_ptr<host::Form> BuildField(host::FormsHost& h) override {
        auto form = std::make_unique<TestForm>(h);
        form->tmrSlow.OnTimer = [this] {
            log.push_back("slow@" + Now());
            if (onSlow) onSlow();
        };
        form->tmrFast.OnTimer = [this] {
            log.push_back("fast@" + Now());
            if (onFast) onFast();
        };
        return form;
    }
    void Load() override {
        log.push_back("load@" + Now());
        if (onLoad) onLoad();
    }
    void KeyDown(host::Integer k, host::Integer) override {
        log.push_back("key");
        if (onKey) onKey(k);
    }

private:
    // Play time stands still while a box waits, unlike the simulator's NowMs(). After a
    // three-second box the log can say 1000 while the clock says 4000.
    std::string Now() const { return std::to_string(static_cast<int>(host_.PlayNowMs())); }
    host::FormsHost& host_;
};

// That program on the simulated backend, every box answered OK.
struct TestProgram : host::HostedProgram<host::sim::SimBackend, LoggingProgram> {
    // These references are short names for members of the base, which is built first, so they are
    // valid from the start.
    host::sim::SimBackend& sim = backend;
    std::vector<std::string>& log = program.log;
    std::function<void()>& onSlow = program.onSlow;
    std::function<void()>& onFast = program.onFast;
    std::function<void()>& onLoad = program.onLoad;
    std::function<void(host::Integer)>& onKey = program.onKey;

    TestProgram() {
        sim.answerer = [](const host::MessageBoxRequest&) { return host::kAnswerOk; };
    }
    // Field() loads the field when none is loaded, so calling this after an unload has a side
    // effect. Use LoadedField() to look without loading.
    TestForm& form() { return static_cast<TestForm&>(host.Field()); }
};

}  // namespace

// Each test starts a fresh program at time 0 and moves the simulated clock by hand with Advance,
// so the times in the log are exact and no real waiting takes place. Work that a handler would do
// goes through RunEvent.
class HostRules : public QObject {
    Q_OBJECT
private slots:
    void positionsAreHeldOnWholeTwipsHalvesToEven_data() {
        QTest::addColumn<double>("written");
        QTest::addColumn<float>("held");
        // The half falls to the even neighbour: 1822.5 goes down to 1822, while 1823.5 below goes
        // up to 1824. Rounding halves away from zero would fail the first three rows and the
        // negative one.
        QTest::newRow("centred man") << 1822.5 << 1822.0f;
        QTest::newRow("left lane") << 322.5 << 322.0f;
        QTest::newRow("right lane") << 3322.5 << 3322.0f;
        QTest::newRow("odd half goes up") << 1823.5 << 1824.0f;
        QTest::newRow("below a half") << 1822.49 << 1822.0f;
        QTest::newRow("above a half") << 1822.51 << 1823.0f;
        QTest::newRow("negative half") << -2.5 << -2.0f;
    }
    void positionsAreHeldOnWholeTwipsHalvesToEven() {
        QFETCH(double, written);
        QFETCH(float, held);
        host::Twips t;
        // The rounding happens on assignment, so reading the value back gives the held number and
        // not the written one.
        t = written;
        QCOMPARE(static_cast<float>(t), held);
    }

    void aLaneStepFromAHeldLaneReachesTheNextLane() {
        host::Twips left;
        // (4680 - 1035) / 2 is 1822.5 and is held as 1822. One lane left gives 322, and two lanes
        // right from there give 1822 and then 3322. Since the held value is already whole, the
        // steps of 1500 add no drift.
        left = (4680.0f - 1035.0f) / 2.0;
        left = host::Single(left - 1500.0f);
        QCOMPARE(static_cast<float>(left), 322.0f);
        left = host::Single(left + 1500.0f);
        left = host::Single(left + 1500.0f);
        QCOMPARE(static_cast<float>(left), 3322.0f);
    }

    void roundingToAnIntegerGoesToEvenAndFloorGoesDown() {
        QCOMPARE(host::RoundToInteger(0.5), host::Integer(0));
        QCOMPARE(host::RoundToInteger(1.5), host::Integer(2));
        QCOMPARE(host::RoundToInteger(2.5), host::Integer(2));
        // To even holds below zero too: -1.5 goes to -2.
        QCOMPARE(host::RoundToInteger(-1.5), host::Integer(-2));
        QCOMPARE(host::RoundToInteger(2.6), host::Integer(3));
        QCOMPARE(host::Floor(3.999999), 3.0);
        // Floor goes toward minus infinity, where a plain cast to an integer would give 0.
        QCOMPARE(host::Floor(-0.25), -1.0);
    }

    void randomDrawsStayInZeroToOneAndSpreadEvenly() {
        // The fixed seed makes the million draws the same on each run, so the test cannot fail by
        // chance.
        host::RandomSource r(12345);
        double sum = 0;
        // The limits start at the wrong ends, so the draws themselves have to move them.
        float lo = 1, hi = 0;
        constexpr int n = 1'000'000;
        for (int i = 0; i < n; ++i) {
            const float x = r.Next();
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            sum += x;
        }
        QVERIFY(lo >= 0.0f);
        QVERIFY(hi < 1.0f);
        QVERIFY(hi * 3.0 + 1.0 < 4.0);  // a bin draw can never come out as 4
        // The mean of a million even draws strays by about 0.0003, so 0.002 is wide enough for a
        // good generator and still catches a lopsided one.
        QVERIFY(qAbs(sum / n - 0.5) < 0.002);
        // Two seeds give two different streams; one seed repeats itself.
        host::RandomSource a(1), b(2), c(1);
        QVERIFY(a.Next() != b.Next());
        // Seeding again starts the stream over: the next draw of a equals the first draw of c,
        // although a has already drawn once.
        a.Seed(1);
        QCOMPARE(a.Next(), c.Next());
    }

    void loadBuildsHiddenRunsLoadOnceAndTouchingAnUnloadedFieldLoadsIt() {
        TestProgram p;
        p.Start();
        QCOMPARE(p.log, std::vector<std::string>{"load@0"});
        QVERIFY(p.host.LoadedField()->Visible);
        p.host.RunEvent([&] {
            p.host.LoadField();  // already loaded: nothing happens
            // Written to the field that is about to be unloaded. The reload must bring back the
            // design's 10, which shows that no value survives an unload.
            p.form().imgBox.Left = 999;
            p.host.UnloadField();
            // Inside a lambda a failed QVERIFY leaves just the lambda, so the checks after
            // RunEvent still run.
            QVERIFY(!p.host.LoadedField());
            p.log.push_back("after unload");                            // the handler runs on
            QCOMPARE(static_cast<float>(p.form().imgBox.Left), 10.0f);  // reloaded from the design
            // A field loaded by being touched stays hidden until it is shown, hence one show
            // against two loads below.
            QVERIFY(!p.host.LoadedField()->Visible);
        });
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "after unload", "load@0"}));
        QCOMPARE(p.sim.Loads(), 2);
        QCOMPARE(p.sim.Unloads(), 1);
        QCOMPARE(p.sim.Shows(), 1);
    }

    void aProgramInFrontHearsEachCallFirstAndPassesItOn() {
        // As the benchmark stands in front of the game to wrap its timers.
        class InFront final : public host::ProgramInFront {
        public:
            InFront(host::Program& behind, std::vector<std::string>& log) : ProgramInFront(behind), log_(log) {}
            std::unique_ptr<host::Form> BuildField(host::FormsHost& h) override {
                // The program behind builds the field first, so its timer handlers are in place
                // and can be wrapped.
                auto built = ProgramInFront::BuildField(h);
                auto& slow = static_cast<TestForm&>(*built).tmrSlow;
                // The old handler is moved into the new closure before the assignment replaces it,
                // so each tick logs the front's line and then runs the original.
                slow.OnTimer = [this, behind = std::move(slow.OnTimer)] {
                    log_.push_back("front slow");
                    behind();
                };
                return built;
            }
            void Load() override {
                log_.push_back("front load");
                // Without this call the program behind would not hear of the load; passing on is
                // up to each override.
                ProgramInFront::Load();
            }
            void KeyDown(host::Integer keyCode, host::Integer shift) override {
                log_.push_back("front key");
                ProgramInFront::KeyDown(keyCode, shift);
            }

        private:
            std::vector<std::string>& log_;
        };
        TestProgram p;
        InFront front(p.program, p.log);
        p.Start(front);
        QCOMPARE(p.log, (std::vector<std::string>{"front load", "load@0"}));
        p.sim.Advance(500);
        p.host.Events().KeyDown(host::kKeyLeft, 0);
        QCOMPARE(p.log,
                 (std::vector<std::string>{"front load", "load@0", "front slow", "slow@500", "front key", "key"}));
        // The program behind still names the lines the host warns with.
        p.host.RunEvent([&] { p.host.LoadPicture("/nonexistent/picture.bmp"); });
        QCOMPARE(p.sim.Warnings().size(), std::size_t(1));
        // rfind with position 0 matches at the start of the string or not at all, so this is a
        // prefix check.
        QVERIFY(p.sim.Warnings().front().rfind("test: cannot read picture /nonexistent/picture.bmp", 0) == 0);
    }

    void timersTickEveryIntervalAndEnablingStartsAFullOne() {
        TestProgram p;
        p.Start();
        p.sim.Advance(1200);
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "slow@500", "slow@1000"}));
        p.log.clear();
        p.sim.Advance(50);  // now 1250
        // Switched on at 1250, the fast timer first ticks a full 100 later, at 1350. It does not
        // tick at once.
        p.host.RunEvent([&] { p.form().tmrFast.Enabled = true; });
        p.sim.Advance(200);  // to 1450
        QCOMPARE(p.log, (std::vector<std::string>{"fast@1350", "fast@1450"}));
        p.log.clear();
        // Switching on a timer that is on changes nothing: switched on again
        // 20 ms after it ticked, it still ticks a full interval after that
        // tick (a restart would put the next one at 1570).
        p.sim.Advance(20);  // 1470
        p.host.RunEvent([&] { p.form().tmrFast.Enabled = true; });
        p.sim.Advance(90);  // 1560
        QCOMPARE(p.log, (std::vector<std::string>{"slow@1500", "fast@1550"}));
        p.log.clear();
        // Off then on restarts it: a full interval from then, not from its last tick.
        p.sim.Advance(10);  // 1570
        p.host.RunEvent([&] {
            // Off and on inside one handler still counts as a restart. Counted from the last tick
            // at 1550 the next would come at 1650; a full interval from 1570 gives 1670.
            p.form().tmrFast.Enabled = false;
            p.form().tmrFast.Enabled = true;
        });
        p.sim.Advance(110);  // 1680
        QCOMPARE(p.log, std::vector<std::string>{"fast@1670"});
    }

    void timeSpentWhileABoxWaitsDoesNotCount() {
        TestProgram p;
        p.sim.boxWaitMs = 3000;
        p.Start();
        p.onSlow = [&] {
            p.onSlow = nullptr;
            p.host.MsgBox("wait", host::kOkOnly, "Test");
        };
        // Advance counts play time: the 1000 ms bring the ticks at 500 and 1000, and the box takes
        // its 3000 on top, which makes 4000 on the clock.
        p.sim.Advance(1000);
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "slow@500", "slow@1000"}));
        QCOMPARE(p.sim.NowMs(), 4000.0);  // three seconds of the clock went to the box
    }

    void aFieldLoadedBehindABoxStartsItsTimersWhenTheBoxCloses() {
        TestProgram p;
        p.sim.boxWaitMs = 2000;
        p.Start();
        p.host.RunEvent([&] {
            p.host.UnloadField();
            p.host.LoadField();
            // The new field's timers are already enabled when this box takes two seconds. Were
            // those counted, a tick would be overdue when it closes; instead the first comes a
            // full 500 ms of play later.
            p.host.MsgBox("behind", host::kOkOnly, "Test");
            p.host.ShowField();
        });
        p.log.clear();
        p.sim.Advance(500);
        QCOMPARE(p.log, std::vector<std::string>{"slow@500"});
    }

    // A busy desktop may take seconds to put a shown window up; the round
    // begins when the player can see it, whether the field came at the start
    // or after a box, and a box over it meanwhile is not counted twice.
    void aShownFieldsTimersStartWhenItReachesTheScreen() {
        TestProgram p;
        p.sim.reachesScreenAfterMs = 3000;
        p.Start();
        p.sim.Advance(1000);
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "slow@500", "slow@1000"}));
        // 3000 ms until the window is up plus 1000 of play. The ticks still read 500 and 1000, as
        // play time starts with the visible window.
        QCOMPARE(p.sim.NowMs(), 4000.0);

        p.sim.boxWaitMs = 2000;
        p.log.clear();
        p.host.RunEvent([&] {
            p.host.UnloadField();
            p.host.LoadField();
            p.host.MsgBox("behind", host::kOkOnly, "Test");
            p.host.ShowField();
        });
        // From 4000, the box takes 2000 and the new window 3000 to appear. Play time stays at 1000
        // meanwhile, so the load below is logged at 1000 and the first tick at 1500.
        QCOMPARE(p.sim.NowMs(), 9000.0);
        p.sim.Advance(500);
        QCOMPARE(p.log, (std::vector<std::string>{"load@1000", "slow@1500"}));
        QCOMPARE(p.sim.NowMs(), 9500.0);
    }

    void noHandlerRunsWhileAnotherWaitsOnABox() {
        TestProgram p;
        p.Start();
        p.onSlow = [&] {
            p.onSlow = nullptr;
            p.form().tmrFast.Enabled = true;
            // Switched on at 500, the fast timer is due at 600; the clock now stands at 800, with
            // several intervals gone by.
            p.sim.Spend(300);  // the fast timer falls due while this handler runs
            p.sim.onBox = [&](const host::MessageBoxRequest&) {
                // Dropped, not queued: no "key" entry turns up in the log, even after the box has
                // closed.
                p.host.Events().KeyDown(37, 0);  // the player hammers a key...
                p.host.Events().RunDueTimers();  // ...and the clock says a timer is due
            };
            p.host.MsgBox("wait", host::kOkOnly, "Test");
            p.log.push_back("box closed");
        };
        p.sim.Advance(500);
        // Only once the handler is done does the late timer fire, once, not in a burst.
        p.sim.Advance(0);
        // The late tick is logged at 800, when it really ran, and the intervals missed at 600 and
        // 700 are not made up.
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "slow@500", "box closed", "fast@800"}));
    }

    void endStopsTheHandlerAtOnceAndEndsWithStatus0() {
        TestProgram p;
        p.Start();
        bool ranOn = false;
        p.onSlow = [&] {
            p.host.End();
            // Reached just if End() returned to the handler, which it must not do.
            ranOn = true;
        };
        p.sim.Advance(600);
        QVERIFY(!ranOn);
        QVERIFY(p.host.Ended());
        QVERIFY(p.sim.ProgramHasEnded());
        QCOMPARE(p.sim.ExitStatus(), 0);
        QVERIFY(!p.host.LoadedField());
        // The slow timer would have ticked at 1000 and 1500 in this span, so the unchanged log
        // shows that it is gone.
        p.sim.Advance(1000);  // an ended program runs nothing more
        QCOMPARE(p.log, (std::vector<std::string>{"load@0", "slow@500"}));
    }

    void closingTheWindowWhileABoxWaitsEndsTheGameThere() {
        TestProgram p;
        p.Start();
        bool ranOn = false;
        p.onSlow = [&] {
            // Keys and timers are ignored while a box waits, but a close request is acted on:
            // MsgBox does not return to the handler, and the program ends with status 0.
            p.sim.onBox = [&](const host::MessageBoxRequest&) { p.host.Events().CloseRequested(); };
            p.host.MsgBox("wait", host::kOkOnly, "Test");
            ranOn = true;
        };
        p.sim.Advance(500);
        QVERIFY(!ranOn);
        QVERIFY(p.host.Ended());
        QCOMPARE(p.host.ExitStatus(), 0);
    }

    void aFaultInsideAHandlerEndsWithOneLineAndStatus1() {
        TestProgram p;
        // Has to be set before Start(), which runs the load. The exception is caught by the host,
        // so it reaches the test as a status and a warning, not as a throw.
        p.onLoad = [] { throw std::runtime_error("broken design"); };
        p.Start();
        QVERIFY(p.host.Ended());
        QCOMPARE(p.host.ExitStatus(), 1);
        QCOMPARE(p.sim.Warnings().size(), size_t(1));
        QVERIFY(p.sim.Warnings()[0].find("broken design") != std::string::npos);
    }

    void designPicturesTakeTheirSizeFromTheBuiltFiles() {
        QTemporaryDir dir;
        QVERIFY(WriteBmpHeader(dir.filePath("box.bmp"), 7, 5));
        // A negative height in a BMP header marks the row order and not the size, so the picture
        // must report a height of 3.
        QVERIFY(WriteBmpHeader(dir.filePath("flipped.bmp"), 4, -3));  // rows stored top-down
        TestProgram p;
        p.sim.designPictureFolder = dir.path().toStdString();
        p.Start();
        host::Picture box, flipped, missing;
        p.host.RunEvent([&] {
            box = p.host.DesignPicture("box.bmp");
            flipped = p.host.DesignPicture("flipped.bmp");
            missing = p.host.DesignPicture("nothing.bmp");
        });
        QCOMPARE(box.widthPixels, 7);
        QCOMPARE(box.heightPixels, 5);
        QCOMPARE(box.source, std::string("box.bmp"));
        QCOMPARE(flipped.widthPixels, 4);
        QCOMPARE(flipped.heightPixels, 3);
        // A picture the program was built without: empty, and one line that
        // starts with the program's name and names the picture.
        QVERIFY(missing.IsEmpty());
        QCOMPARE(p.sim.Warnings().size(), size_t(1));
        const std::string& line = p.sim.Warnings()[0];
        QVERIFY2(line.rfind("test: ", 0) == 0, line.c_str());
        QVERIFY2(line.find("nothing.bmp") != std::string::npos, line.c_str());
        // A missing design picture is a warning and not a fault: the program carries on with an
        // empty picture.
        QVERIFY(!p.host.Ended());
    }

    void anUnreadablePictureWarnsOnceAndLeavesTheImageAsItWas_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The text the warning must contain, so that each kind of failure is told apart and not
        // just reported as unreadable.
        QTest::newRow("missing") << QByteArray() << "no such file";
        QTest::newRow("not a bitmap") << QByteArray("GIF89a and then some bytes...")
                                      << "not a BMP picture (it is a GIF picture)";
        // The conversion from a C string stops at the zero byte, so three bytes are written: the
        // right signature, but far less than a header.
        QTest::newRow("cut short") << QByteArray("BM\x10\x00") << "truncated: the file ends inside the header";
    }
    void anUnreadablePictureWarnsOnceAndLeavesTheImageAsItWas() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/dancing.bmp").toStdString();
        // Empty content stands for the "missing" row: no file is written, and the path points at
        // nothing.
        if (!content.isEmpty()) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        TestProgram p;
        p.Start();
        p.host.RunEvent([&] {
            // Puts a known picture in place first, so the test can tell an image left alone from
            // one that was emptied. The failed load's result is then handed to SetPicture like any
            // other picture.
            p.form().imgBox.SetPicture({2, 3, "before", nullptr});
            p.form().imgBox.SetPicture(p.host.LoadPicture(path));
        });
        QCOMPARE(p.form().imgBox.Picture().source, std::string("before"));
        // The width is still the 30 of the design, untouched by either call.
        QCOMPARE(static_cast<float>(p.form().imgBox.Width), 30.0f);
        QCOMPARE(p.sim.Warnings().size(), size_t(1));
        const std::string& line = p.sim.Warnings()[0];
        QVERIFY2(line.rfind("test: ", 0) == 0, line.c_str());  // the program's own name first
        QVERIFY(line.find(path) != std::string::npos);
        QVERIFY(line.find(reason.toStdString()) != std::string::npos);
        // Each failure takes exactly one line of output, whatever its reason.
        QVERIFY(line.find('\n') == std::string::npos);
    }
};

// No application object is needed here either, since the simulated backend stands in for windows,
// boxes and the clock.
QTEST_APPLESS_MAIN(HostRules)
#include "test_host_rules.moc"
