// SPDX-License-Identifier: MIT
// A Wayland compositor that cannot be used: one that takes the connection
// and never answers (frozen, or stopped), and a stale socket nobody listens
// on. With an X display at hand the game uses X, saying so in one line for
// the silent one and nothing for the stale one, nor where there is no
// Wayland display at all though Wayland is asked for first; with none, the
// one "cannot open a display" line and status 1 soon after the
// compositor's time to answer. No line of the start-up ever begins with
// ": ".
#include <QtTest>

#include <QElapsedTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "harness/x11/x11_desk.h"
#include "host/qt/startup/platform_choice.h"
#include "host/qt/startup/wayland_globals.h"

using namespace harness;

namespace {

// A socket in `folder` named `name`: listening (the kernel takes
// connections on its own, and nobody ever answers them), or bound and
// closed again, as a compositor that died leaves it.
class FakeCompositor {
public:
    // Binding is what creates the socket's file, so both kinds leave a name for a client to find.
    // The listening one needs no accept: the kernel completes a connection while it waits in the
    // backlog, so a client gets through and then hears nothing.
    FakeCompositor(const QString& folder, const QString& name, bool listening) {
        path_ = folder + QLatin1Char('/') + name;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path_);
        // One byte of sun_path is always left over, and address starts zeroed, so the copied path
        // ends in a null.
        std::memcpy(address.sun_path, bytes.constData(),
                    std::min<std::size_t>(bytes.size(), sizeof address.sun_path - 1));
        // The calls run in order and stop at the first failure, so listen is reached only on a
        // bound socket, and then only for the silent kind.
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
              (!listening || ::listen(fd_, 8) == 0);
        // Closing a bound socket does not remove its file, so a connection to this path is
        // refused. With fd_ back at -1 the destructor does not close the number again, which
        // another file might have by then.
        if (!listening && fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // The file goes for both kinds. Two tests bind "wayland-silent" in the same folder, and bind
    // fails on a name that still exists.
    ~FakeCompositor() {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(QFile::encodeName(path_).constData());
    }
    bool ok() const { return ok_; }
    std::string path() const { return path_.toStdString(); }

private:
    QString path_;
    int fd_ = -1;
    bool ok_ = false;
};

// Gives back the first offending line whole, colon included, so an empty result can only mean
// there was none.
QString NoLineStartsWithAColon(const QByteArray& err) {
    for (const QByteArray& line : err.split('\n'))
        if (line.startsWith(':')) return QString::fromLocal8Bit(line);
    return {};
}

}  // namespace

class UnansweringCompositorTest : public QObject {
    Q_OBJECT

    X11Desk desk_;
    // Stands in for the user's runtime folder. The fake sockets are bound here, and WaylandEnv
    // points the game at it.
    QTemporaryDir run_;

    // WAYLAND_DISPLAY is a bare name that clients look up under XDG_RUNTIME_DIR, so the two must
    // be set together to lead to a FakeCompositor in run_. DISPLAY is left alone: whether there is
    // an X display to turn to is up to the test.
    QStringList WaylandEnv(const QString& name) const {
        // Qt's own choice would be Wayland: a session that says it is one.
        return {QStringLiteral("QT_QPA_PLATFORM="), QStringLiteral("XDG_SESSION_TYPE=wayland"),
                QStringLiteral("WAYLAND_DISPLAY=") + name, QStringLiteral("XDG_RUNTIME_DIR=") + run_.path()};
    }

private slots:
    void initTestCase() {
        QFile::setPermissions(run_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const Setup setup = StartDesk(desk_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void probeTellsWhy() {
        FakeCompositor silent(run_.path(), QStringLiteral("silent-0"), true);
        FakeCompositor stale(run_.path(), QStringLiteral("stale-0"), false);
        QVERIFY(silent.ok() && stale.ok());
        // Starts as a reason neither probe should give, so the checks pass only if each call sets
        // its own.
        host::qt::NoGlobals why = host::qt::NoGlobals::Garbled;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!host::qt::WaylandGlobals(silent.path(), 300, &why));
        QVERIFY(why == host::qt::NoGlobals::Silent);
        // Times the silent probe alone. The bound is well above the 300 it was given, which leaves
        // room for a busy machine.
        QVERIFY2(clock.elapsed() < 1500, "the probe waited past its time");
        QVERIFY(!host::qt::WaylandGlobals(stale.path(), 300, &why));
        QVERIFY(why == host::qt::NoGlobals::Unreachable);
    }

    void platformFor_data() {
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("xDisplay");
        QTest::addColumn<QString>("platform");
        // QtTest stores a plain literal as a QString, which is what the platform column holds.
        QTest::newRow("silent, X there") << false << true << true << "xcb";
        QTest::newRow("stale socket, X there") << true << false << true << "xcb";
        QTest::newRow("silent, no X") << false << true << false << "";
        QTest::newRow("stale socket, no X") << true << false << false << "";
    }
    void platformFor() {
        QFETCH(bool, unreachable);
        QFETCH(bool, silent);
        QFETCH(bool, xDisplay);
        QFETCH(QString, platform);
        host::qt::DesktopFacts facts;
        facts.waylandDisplay = true;
        facts.compositorUnreachable = unreachable;
        facts.compositorSilent = silent;
        facts.xDisplay = xDisplay;
        QCOMPARE(QString::fromStdString(host::qt::PlatformFor(facts)), platform);
        // The same facts again, but a platform set by the person comes first: even the rows that
        // gave "xcb" now expect no name.
        facts.platformSetByPerson = true;
        QCOMPARE(QString::fromStdString(host::qt::PlatformFor(facts)), QString());
    }

    void silentCompositorWithX() {
        FakeCompositor silent(run_.path(), QStringLiteral("wayland-silent"), true);
        QVERIFY(silent.ok());
        QString error;
        QVERIFY2(desk_.StartGame(WaylandEnv(QStringLiteral("wayland-silent")), &error), qPrintable(error));
        // The game ends before what it was given to talk to.
        const auto end = qScopeGuard([&] { desk_.StopGame(); });
        QVERIFY2(WaitForField(desk_, 10000, &error), qPrintable(QStringLiteral("no window on X: ") + error));
        const QList<QByteArray> lines = desk_.Stderr().trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.first().contains("did not answer") && lines.first().contains("X display"),
                 desk_.Stderr().constData());
        QVERIFY2(lines.first().startsWith("tumblewick: "), lines.first().constData());
    }

    void silentCompositorWithoutX() {
        FakeCompositor silent(run_.path(), QStringLiteral("wayland-silent"), true);
        QVERIFY(silent.ok());
        QProcessEnvironment env = desk_.ClientEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        for (const QString& pair : WaylandEnv(QStringLiteral("wayland-silent")))
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QElapsedTimer clock;
        clock.start();
        const ToolResult r = RunTool(BuiltProgram(), {}, env, 10000);
        QVERIFY2(r.finished, "the game waited on the silent compositor for ten seconds");
        // The compositor's time to answer, and a moment to start and end.
        QVERIFY2(clock.elapsed() < host::qt::kCompositorAnswerMs + 1500,
                 qPrintable(QStringLiteral("it took %1 ms").arg(clock.elapsed())));
        QCOMPARE(r.exitCode, 1);
        const QList<QByteArray> lines = r.err.trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.first().startsWith("tumblewick: cannot open a display ("),
                 r.err.constData());
    }

    // X used, and nothing said: where a stale socket is all there is of
    // Wayland, and where there is no Wayland display at all though the
    // session says it is one or the person names Wayland before X.
    void xWithNothingSaid_data() {
        QTest::addColumn<QStringList>("env");
        QTest::newRow("a stale socket") << WaylandEnv(QStringLiteral("wayland-stale"));
        const QStringList noWayland{QStringLiteral("WAYLAND_DISPLAY="),
                                    QStringLiteral("XDG_RUNTIME_DIR=") + run_.path()};
        QTest::newRow("no Wayland display, a Wayland session")
            << noWayland + QStringList{QStringLiteral("QT_QPA_PLATFORM="), QStringLiteral("XDG_SESSION_TYPE=wayland")};
        QTest::newRow("no Wayland display, the person's wayland;xcb")
            << noWayland + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland;xcb")};
    }
    void xWithNothingSaid() {
        QFETCH(QStringList, env);
        FakeCompositor stale(run_.path(), QStringLiteral("wayland-stale"), false);
        QVERIFY(stale.ok());
        QString error;
        QVERIFY2(desk_.StartGame(env, &error), qPrintable(error));
        // The game ends before what it was given to talk to.
        const auto end = qScopeGuard([&] { desk_.StopGame(); });
        QVERIFY2(WaitForField(desk_, 10000, &error), qPrintable(QStringLiteral("no window on X: ") + error));
        const QByteArray err = desk_.Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }

    void noRuntimeFolder() {
        // Qt then makes a runtime folder of its own in TMPDIR: this test's.
        QString error;
        QVERIFY2(
            desk_.StartGame(
                {QStringLiteral("XDG_RUNTIME_DIR=/nonexistent/run"), QStringLiteral("TMPDIR=") + run_.path()}, &error),
            qPrintable(error));
        // The game ends before what it was given to talk to.
        const auto end = qScopeGuard([&] { desk_.StopGame(); });
        QVERIFY2(WaitForField(desk_, 10000, &error), qPrintable(error));
        const QString colon = NoLineStartsWithAColon(desk_.Stderr());
        QVERIFY2(colon.isEmpty(), qPrintable(QStringLiteral("a line with no name before its colon: ") + colon));
    }
};

// Guiless, so the test program needs no display of its own; initTestCase starts the one the game
// uses.
QTEST_GUILESS_MAIN(UnansweringCompositorTest)
#include "test_unanswering_compositor.moc"
