// SPDX-License-Identifier: MIT
// The platform the game asks Qt for on a Wayland desktop, and the
// compositor's globals as read off its socket before Qt starts (here from
// a scripted compositor on a socket of the test's own).
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "host/qt/startup/platform_choice.h"
#include "host/qt/startup/wayland_globals.h"

using host::qt::DesktopFacts;

// Checks the choice of platform from plain facts about the desktop, and the reading of a Wayland
// compositor's globals from a real socket. The choice tests are tables fed to functions that take
// everything as arguments, so no display is needed. The wire tests build byte messages with the
// small helpers below and let ScriptedCompositor send them from a thread of its own while
// WaylandGlobals reads on the test's thread. An optional is used wherever no answer must stay
// apart from a negative or empty one; this line lets QTest's columns carry such a value.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Wire messages as a compositor writes them.
QByteArray Message(quint32 object, quint16 opcode, const QByteArray& args) {
    QByteArray m;
    // A message starts with two 32-bit words in the machine's own byte order: the object, then the
    // size in the upper 16 bits and the opcode in the lower. The size counts these 8 bytes too, so
    // Done() with its one argument says 12.
    const quint32 header[2] = {object, quint32((8 + args.size()) << 16) | opcode};
    m.append(reinterpret_cast<const char*>(header), sizeof header);
    return m + args;
}
QByteArray Word(quint32 w) { return QByteArray(reinterpret_cast<const char*>(&w), 4); }
// The length sent counts the closing zero but not the padding that brings the text to a multiple
// of four. "wl_compositor" has 13 letters, so 14 is sent, followed by 16 bytes.
QByteArray String(const QByteArray& s) {
    QByteArray padded = s + '\0';
    while (padded.size() % 4) padded += '\0';
    return Word(quint32(s.size() + 1)) + padded;
}
// Comes from object 2, the id the client gave the registry in its first request. The last word is
// the interface's version.
QByteArray Global(quint32 name, const QByteArray& interface) {
    return Message(2, 0, Word(name) + String(interface) + Word(1));
}
// Comes from object 3, the callback of the client's sync. The compositor answers requests in
// order, so this event tells the client that all globals have been sent.
QByteArray Done() { return Message(3, 0, Word(7)); }
// Object 1 is the display itself, whose event 0 reports a fatal error: the object concerned, a
// code and a text.
QByteArray Error() { return Message(1, 0, Word(1) + Word(2) + String("no")); }

// The two requests every client sends first: wl_display.get_registry(2)
// and wl_display.sync(3).
QByteArray Expected() { return Message(1, 1, Word(2)) + Message(1, 0, Word(3)); }

// A compositor that takes one client, checks its first requests, and
// answers with `reply` in pieces of `chunk` bytes (or hangs up at once if
// the requests were not the ones expected).
class ScriptedCompositor {
public:
    // Binds and listens before the thread starts, so a client may connect as soon as the
    // constructor returns. A failure is only noted in listening_, which the test must check first.
    ScriptedCompositor(const QString& path, QByteArray reply, int chunk) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The address was zeroed above, which supplies the closing zero. The path has to be
        // shorter than sun_path.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        listening_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(listener_, 1) == 0;
        // reply and chunk are captured by value because the thread outlives the constructor's
        // arguments. The object itself is captured by pointer and stays valid because the
        // destructor joins.
        thread_ = std::thread([this, reply, chunk] {
            const int client = ::accept(listener_, nullptr, nullptr);
            // Reached when the destructor shuts the listener down and no client ever came.
            if (client < 0) return;
            QByteArray got;
            char buffer[64];
            // A stream socket may hand over the 24 expected bytes in several pieces, so reading
            // goes on until they are all there or the client hangs up.
            while (got.size() < Expected().size()) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                got.append(buffer, int(n));
            }
            // Set before anything is sent, so a client that has received a reply finds the flag
            // already true.
            requestsRight_ = got == Expected();
            // With chunk 5 the 128 bytes of three globals and the sync answer go out in 26 writes,
            // the last of 3 bytes, which splits headers and names in the middle. The pause after
            // each makes it likely that the client reads them separately.
            for (int at = 0; requestsRight_ && at < reply.size(); at += chunk) {
                if (::write(client, reply.constData() + at, size_t(std::min<qsizetype>(chunk, reply.size() - at))) < 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Hold the line until the client hangs up, as a compositor would.
            while (requestsRight_ && ::read(client, buffer, sizeof buffer) > 0) {}
            ::close(client);
        });
    }
    // The order matters: shutdown wakes a thread still waiting in accept, join waits for it to
    // finish, and only then is the descriptor closed, so the thread never uses a closed one. If a
    // client did connect, it must have hung up by now, or join would go on waiting.
    ~ScriptedCompositor() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    bool Listening() const { return listening_; }
    bool RequestsRight() const { return requestsRight_; }

private:
    int listener_ = -1;
    bool listening_ = false;
    // Written by the compositor's thread and read by the test while that thread may still run,
    // hence atomic.
    std::atomic<bool> requestsRight_{false};
    std::thread thread_;
};

}  // namespace

class PlatformChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void platformFor_data() {
        QTest::addColumn<bool>("personSetOne");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<std::optional<bool>>("drawsFrames");
        QTest::addColumn<bool>("x");
        QTest::addColumn<QString>("platform");
        // Three states: the compositor was not heard, it draws window frames, or it does not.
        const std::optional<bool> unknown, frames = true, noFrames = false;
        QTest::newRow("X11 desktop") << false << false << unknown << true << "";
        QTest::newRow("frames drawn, XWayland there") << false << true << frames << true << "wayland;xcb";
        QTest::newRow("frames drawn, no XWayland") << false << true << frames << false << "wayland;xcb";
        // The one case that puts X11 first: the compositor is known to draw no frames and an X
        // display is there to use instead.
        QTest::newRow("no frames, XWayland there") << false << true << noFrames << true << "xcb;wayland";
        // Without an X display there is nothing to switch to, so Wayland stays first even with no
        // frames.
        QTest::newRow("no frames, no XWayland") << false << true << noFrames << false << "wayland;xcb";
        // Not knowing is not the same as no frames: no platform is asked for, although an X
        // display is there.
        QTest::newRow("compositor did not answer") << false << true << unknown << true << "";
        // The facts are those of the xcb;wayland row above; only the person's own setting differs,
        // and it wins.
        QTest::newRow("person's own, no frames, XWayland there") << true << true << noFrames << true << "";
        QTest::newRow("person's own, frames drawn") << true << true << frames << true << "";
    }

    void platformFor() {
        QFETCH(bool, personSetOne);
        QFETCH(bool, wayland);
        QFETCH(std::optional<bool>, drawsFrames);
        QFETCH(bool, x);
        QFETCH(QString, platform);
        DesktopFacts facts;
        facts.platformSetByPerson = personSetOne;
        facts.waylandDisplay = wayland;
        facts.compositorDrawsFrames = drawsFrames;
        facts.xDisplay = x;
        QCOMPARE(QString::fromStdString(host::qt::PlatformFor(facts)), platform);
    }

    // The platforms Qt is let try, and why none can open, on the displays
    // there are: `wayland` a socket there (WAYLAND_DISPLAY as given), `x`
    // DISPLAY as given, `xThere` an X server listening there.
    void platformsThatCanOpen_data() {
        QTest::addColumn<QString>("platforms");
        QTest::addColumn<QString>("waylandName");
        QTest::addColumn<bool>("waylandThere");
        QTest::addColumn<QString>("xName");
        QTest::addColumn<bool>("xThere");
        QTest::addColumn<QString>("openable");
        QTest::addColumn<QString>("why");
        // The columns after the platforms are the Wayland name and whether its socket is there,
        // the X name and whether a server is there, then the two expected answers. A reason is
        // expected only when nothing can open and some display is set or there.
        QTest::newRow("a Wayland session with only X") << "wayland;xcb"
                                                       << "" << false << ":1" << true << "xcb"
                                                       << "";
        QTest::newRow("a Wayland session with both") << "wayland;xcb"
                                                     << "wayland-1" << true << ":1" << true << "wayland;xcb"
                                                     << "";
        // A variant such as wayland-egl needs a Wayland display just as wayland does, and options
        // after a colon stay with the entry that is kept.
        QTest::newRow("the person's wayland-egl;xcb:opts with only X") << "wayland-egl;xcb:opts"
                                                                       << "" << false << ":1" << true << "xcb:opts"
                                                                       << "";
        QTest::newRow("the person's wayland with only X")
            << "wayland"
            << "" << false << ":1" << true << ""
            << "QT_QPA_PLATFORM=wayland, but there is no Wayland display (WAYLAND_DISPLAY unset); there is an X "
               "display (DISPLAY=:1)";
        // DISPLAY being set is not enough: with no server behind it, the reason must not offer it
        // as a display that is there.
        QTest::newRow("the person's wayland with DISPLAY set and no X server there")
            << "wayland"
            << "" << false << ":449" << false << ""
            << "QT_QPA_PLATFORM=wayland, but there is no Wayland display (WAYLAND_DISPLAY unset); DISPLAY=:449 is "
               "set, but no X server answers there";
        QTest::newRow("the person's xcb with only Wayland")
            << "xcb"
            << "wayland-1" << true << "" << false << ""
            << "QT_QPA_PLATFORM=xcb, but there is no X display (DISPLAY unset); there is a Wayland display "
               "(WAYLAND_DISPLAY=wayland-1)";
        // With WAYLAND_DISPLAY unset a socket may still be there under the default name, and the
        // reason then gives that name.
        QTest::newRow("the person's xcb with only Wayland's own default")
            << "xcb"
            << "" << true << "" << false << ""
            << "QT_QPA_PLATFORM=xcb, but there is no X display (DISPLAY unset); there is a Wayland display "
               "(WAYLAND_DISPLAY unset: wayland-0)";
        // Nothing opens here either, but with no display of any kind the reason stays empty.
        QTest::newRow("the person's wayland with nothing") << "wayland"
                                                           << "" << false << "" << false << ""
                                                           << "";
        // offscreen needs no display, so it is kept where the others would be dropped.
        QTest::newRow("offscreen, with nothing") << "offscreen"
                                                 << "" << false << "" << false << "offscreen"
                                                 << "";
        QTest::newRow("xcb with only X") << "xcb"
                                         << "" << false << ":0" << true << "xcb"
                                         << "";
    }
    void platformsThatCanOpen() {
        QFETCH(QString, platforms);
        QFETCH(QString, waylandName);
        QFETCH(bool, waylandThere);
        QFETCH(QString, xName);
        QFETCH(bool, xThere);
        QFETCH(QString, openable);
        QFETCH(QString, why);
        host::qt::DisplaysThere displays;
        displays.waylandName = waylandName.toStdString();
        // An unset name falls back to wayland-0, Wayland's own default.
        displays.waylandSocket =
            "/run/user/1000/" + (waylandName.isEmpty() ? std::string("wayland-0") : displays.waylandName);
        displays.waylandSocketThere = waylandThere;
        displays.xName = xName.toStdString();
        displays.xServerThere = xThere;
        // Both functions get the same list and displays, so each row also checks that their
        // answers agree with each other.
        QCOMPARE(QString::fromStdString(host::qt::OpenablePlatforms(platforms.toStdString(), displays)), openable);
        QCOMPARE(QString::fromStdString(host::qt::WhyNoneOpens(platforms.toStdString(), displays)), why);
    }

    void framesOffered_data() {
        QTest::addColumn<QStringList>("globals");
        QTest::addColumn<bool>("draws");
        QTest::newRow("sway") << QStringList{"wl_compositor", "xdg_wm_base", "zxdg_decoration_manager_v1"} << true;
        // Either of the two decoration managers is enough by itself.
        QTest::newRow("KDE's older offer")
            << QStringList{"wl_compositor", "org_kde_kwin_server_decoration_manager"} << true;
        QTest::newRow("weston") << QStringList{"wl_compositor", "xdg_wm_base", "weston_desktop_shell"} << false;
        // Names must match whole; a comparison of beginnings would take this one for the real
        // manager.
        QTest::newRow("a name that only starts alike") << QStringList{"zxdg_decoration_manager_v1_extra"} << false;
    }

    void framesOffered() {
        QFETCH(QStringList, globals);
        QFETCH(bool, draws);
        std::vector<std::string> names;
        for (const QString& g : globals) names.push_back(g.toStdString());
        QCOMPARE(host::qt::DrawsFrames(names), draws);
    }

    void socketPath_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("path");
        QTest::newRow("name in the runtime folder") << "wayland-1"
                                                    << "/run/user/7"
                                                    << "/run/user/7/wayland-1";
        // A display that is already an absolute path is used as it is, and the runtime folder is
        // left out.
        QTest::newRow("a path of its own") << "/tmp/w/sock"
                                           << "/run/user/7"
                                           << "/tmp/w/sock";
        // A bare name means nothing without a folder to look in, so the result is empty and not a
        // relative path.
        QTest::newRow("name and no runtime folder") << "wayland-1"
                                                    << ""
                                                    << "";
        QTest::newRow("no display") << ""
                                    << "/run/user/7"
                                    << "";
    }

    void socketPath() {
        QFETCH(QString, display);
        QFETCH(QString, runtime);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(host::qt::WaylandSocketPath(display.toStdString(), runtime.toStdString())),
                 path);
    }

    void globalsReadOffTheWire_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("globals");
        const QByteArray three =
            Global(1, "wl_compositor") + Global(2, "xdg_wm_base") + Global(3, "zxdg_decoration_manager_v1");
        const QStringList names{"wl_compositor", "xdg_wm_base", "zxdg_decoration_manager_v1"};
        QTest::newRow("in one piece") << three + Done() << 4096 << true << names;
        QTest::newRow("a few bytes at a time") << three + Done() << 5 << true << names;
        // An event from the display object comes first. The reader has to step over it by its
        // stated size, 12 bytes, to find the globals behind it.
        QTest::newRow("other events mixed in") << Message(1, 1, Word(9)) + three + Done() << 4096 << true << names;
        // An answer with no globals in it: the optional holds an empty list, which is not the same
        // as no answer.
        QTest::newRow("nothing but the sync") << Done() << 4096 << true << QStringList{};
        // The global that came before the error is thrown away with the rest, so half a list is
        // never taken for a whole one.
        QTest::newRow("an error") << Global(1, "wl_compositor") + Error() << 4096 << false << QStringList{};
        // The compositor keeps the connection open after the globals, so only the time limit can
        // end the wait.
        QTest::newRow("no sync answer") << three << 4096 << false << QStringList{};
        // Keeps the object word but replaces the size with 0, below the 8 bytes that the header
        // alone takes. A reader that moved on by the stated size would stay at this message for
        // ever.
        QTest::newRow("a message too short to be one")
            << Message(2, 0, {}).left(4) + Word(0) + Done() << 4096 << false << QStringList{};
    }

    void globalsReadOffTheWire() {
        QFETCH(QByteArray, reply);
        QFETCH(int, chunk);
        QFETCH(bool, answered);
        QFETCH(QStringList, globals);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("wayland-test"));
        // Declared outside the block so that it outlasts the compositor, whose thread is joined
        // before the result is looked at.
        std::optional<std::vector<std::string>> got;
        QElapsedTimer clock;
        {
            ScriptedCompositor compositor(path, reply, chunk);
            QVERIFY(compositor.Listening());
            clock.start();
            got = host::qt::WaylandGlobals(path.toStdString(), 300);
            // After wrong requests the compositor hangs up without a reply, so a result together
            // with wrong requests cannot have come from its script.
            QVERIFY2(compositor.RequestsRight() || !got, "answered a client that sent the wrong requests");
        }
        QCOMPARE(got.has_value(), answered);
        // A silent compositor costs no more than the time allowed.
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        // Rows that expect no answer end here, since there is no list to unpack.
        if (!got) return;
        QStringList names;
        for (const std::string& g : *got) names << QString::fromStdString(g);
        // The order counts: the names are expected as they arrived on the wire.
        QCOMPARE(names, globals);
    }

    void noCompositorNoAnswer() {
        QTemporaryDir dir;
        // The folder exists but holds no socket of that name, so there is nothing to connect to.
        QVERIFY(!host::qt::WaylandGlobals(dir.filePath(QStringLiteral("nobody-here")).toStdString(), 300));
        QVERIFY(!host::qt::WaylandGlobals("", 300));
    }
};

// Nothing here opens a window, so a core application is enough and the tests run without any
// display.
QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "test_platform_choice.moc"
