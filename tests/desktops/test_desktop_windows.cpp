// SPDX-License-Identifier: MIT
// The game's windows under the desktops' own window managers: KDE's kwin
// (with its Breeze frame), GNOME's mutter and Xfce's xfwm4, each on an X
// session of its own. A row per desk: what the frame offers
// (_NET_WM_ALLOWED_ACTIONS), the size and the centring, a resize and a full
// screen request refused, the boxes titled and over the game and answered
// by their keys, and the ways out.
#include <QtTest>

#include "harness/centring.h"
#include "harness/desk.h"
#include "harness/x11/window_managers.h"
#include "harness/x11/x11_desk.h"

using namespace harness;
namespace L = harness::layout;

namespace {

// kwin offers minimise to every normal window and dialog that takes the
// keyboard, whatever the window asks (X11Window::isMinimizable in its
// x11window.cpp consults neither the Motif functions nor the size hints,
// only the window's type, its transient state, the user's own window
// rules and whether it takes focus); the game cannot take it away without
// losing the keyboard or its close button.
constexpr const char* kKwinMinimises =
    "kwin offers minimise to every focusable normal window or dialog (X11Window::isMinimizable)";

QString WmRequestTool() { return QStringLiteral(TUMBLEWICK_WM_REQUEST); }

}  // namespace

class DesktopWindowsTest : public QObject {
    Q_OBJECT

    Pictures pictures_;
    X11DeskPool desks_;
    QString lastError_;

    X11Desk* DeskNamed(const QString& name) { return desks_.Get(name, &lastError_); }

    static void AddDeskRows() {
        QTest::addColumn<QString>("desk");
        for (const harness::WindowManagerRow& desk : harness::DesktopWindowManagers())
            QTest::newRow(qPrintable(desk.name)) << desk.name;
    }

    static bool Request(X11Desk& session, quint64 window, const QStringList& what, QString* error) {
        const ToolResult r = session.Run(WmRequestTool(), QStringList{QString::number(window)} + what);
        if (!r.ok()) *error = QStringLiteral("wm_request: ") + r.describe();
        return r.ok();
    }

    // Starts the game and waits for its field; if it does not show, the
    // screen is kept for a person to look at.
    // kwin maps the window first and frames and places it a moment later:
    // the field is read where it has come to rest (Settled, in StartGame).
    bool StartOn(X11Desk& session, const QString& desk, StartedOnDesk* g, QString* error) {
        if (StartGame(session, pictures_, g, error)) return true;
        *error += QStringLiteral(" - see ") + SaveForLater(session.Screenshot(), desk + QStringLiteral("-no-field"));
        return false;
    }

    static bool Offers(const DeskWindow& w, const char* action) {
        return w.allowedActions.contains(QLatin1String(action));
    }

    static void ExpectEnded(X11Desk& session, const QString& way) {
        QVERIFY2(session.WaitForExit(10000),
                 qPrintable(QStringLiteral("the game still runs after ") + way + QStringLiteral(", ") +
                            QString::number(session.VisibleWindowsOf(session.GamePid()).size()) +
                            QStringLiteral(" windows of it up; it said: ") +
                            QString::fromLocal8Bit(session.Stderr().left(500))));
        QVERIFY2(!session.Crashed(), "the game crashed on its way out");
        QCOMPARE(session.ExitCode(), 0);
        QVERIFY2(session.WindowsNamed(QStringLiteral("Tumblewick")).isEmpty(),
                 "a window of the game is left on the screen");
    }

private slots:
    void initTestCase() {
        QStringList programs;
        for (const WindowManagerRow& desk : DesktopWindowManagers()) programs << desk.program;
        if (const QString why = DeskSkip(X11Desk(), programs); !why.isEmpty()) QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(pictures_.Load(PictureDir(), &error), qPrintable(error));
    }

    // Each test's game ends with it.
    void cleanup() { desks_.StopGames(); }

    void window_data() { AddDeskRows(); }
    void window() {
        QFETCH(QString, desk);
        if (const QString why = CannotRunHere(desk); !why.isEmpty()) QSKIP(qPrintable(why));
        X11Desk* session = DeskNamed(desk);
        QVERIFY2(session, qPrintable(lastError_));
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartOn(*session, desk, &g, &error), qPrintable(error));
        DeskWindow field = g.field;

        QCOMPARE(field.inner.size(), QSize(L::kWidth, L::kHeight));
        QVERIFY2(Centred(field, session->ScreenSize(), &error), qPrintable(error));
        QVERIFY2(field.frame.top() > 0, qPrintable(desk + QStringLiteral(" drew no frame: ") + field.describe()));
        QVERIFY2(Offers(field, "CLOSE"), qPrintable(field.xprop));
        for (const char* never : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
            QVERIFY2(!Offers(field, never),
                     qPrintable(QStringLiteral("%1 offered: %2").arg(QLatin1String(never), field.xprop)));
        QEXPECT_FAIL("kwin_x11", kKwinMinimises, Continue);
        QVERIFY2(!Offers(field, "MINIMIZE"), qPrintable(field.xprop));

        // Another program's resize is put back.
        QVERIFY2(session
                     ->Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(field.id),
                                                       QStringLiteral("420"), QStringLiteral("600")})
                     .ok(),
                 "xdotool windowsize failed");
        QTest::qWait(1500);
        auto now = session->Describe(field.id);
        QVERIFY(now);
        QCOMPARE(now->inner.size(), QSize(L::kWidth, L::kHeight));

        // Full screen asked for (xfwm4 offers it in every window's menu):
        // the window stays as it was, its size and its place.
        const QRect before = now->outer();
        QVERIFY2(Request(*session, field.id, {QStringLiteral("add"), QStringLiteral("FULLSCREEN")}, &error),
                 qPrintable(error));
        QTest::qWait(1500);
        now = session->Describe(field.id);
        QVERIFY(now);
        QCOMPARE(now->inner.size(), QSize(L::kWidth, L::kHeight));
        QVERIFY2(
            (now->outer().topLeft() - before.topLeft()).manhattanLength() <= 2,
            qPrintable(
                QStringLiteral("moved by the full screen request from %1,%2 to: ").arg(before.x()).arg(before.y()) +
                now->describe()));
        // Turned down by the window itself, not left for the remove below.
        QVERIFY2(!now->states.contains(QStringLiteral("FULLSCREEN")),
                 qPrintable(QStringLiteral("still full screen after the request: ") + now->states.join(u',')));
        QVERIFY2(Request(*session, field.id, {QStringLiteral("remove"), QStringLiteral("FULLSCREEN")}, &error),
                 qPrintable(error));
        QTest::qWait(800);
        now = session->Describe(field.id);
        QVERIFY(now);
        QVERIFY2((now->outer().topLeft() - before.topLeft()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("moved once full screen was left: ") + now->describe()));
        field = *now;

        // The pause box: titled, in front of the field, answered by its key.
        QVERIFY2(session->PressKeys(field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        GameWindows with;
        const auto box = WaitForBox(*session, 5000, &error, 0, &with);
        QVERIFY2(box, qPrintable(error));
        QCOMPARE(box->title, QStringLiteral("Tumblewick!"));
        QVERIFY2(box->transient, qPrintable(QStringLiteral("the box stands for no window: ") + box->xprop));
        QVERIFY2(with.field && with.field->outer().contains(box->outer().center()),
                 qPrintable(QStringLiteral("the box is not over the game: ") + box->describe()));
        for (const char* never : {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            QVERIFY2(!Offers(*box, never), qPrintable(box->xprop));
        QEXPECT_FAIL("kwin_x11", kKwinMinimises, Continue);
        QVERIFY2(!Offers(*box, "MINIMIZE"), qPrintable(box->xprop));
        QVERIFY2(Answer(*session, *box, QStringLiteral("Return"), &error), qPrintable(error));
        QVERIFY2(WaitForField(*session, 5000, &error), qPrintable(error));

        // And out, as the frame's close button asks, once the field has the
        // keyboard back as a person would see it.
        QVERIFY2(WaitFor([&] { return session->ActiveWindow() == field.id; }, 3000),
                 "the field did not get the keyboard back");
        QTest::qWait(500);
        QVERIFY2(Request(*session, field.id, {QStringLiteral("close")}, &error), qPrintable(error));
        ExpectEnded(*session, QStringLiteral("the window manager's close"));
        const QByteArray err = session->Stderr().trimmed();
        QVERIFY2(err.isEmpty(), err.constData());
    }

    // The player moves the window and asks for full screen a moment later
    // (openbox says only where a drag ended): turned down, the window stays
    // where the player put it.
    void moveJustBeforeFullScreen_data() {
        QTest::addColumn<QString>("desk");
        QTest::newRow("openbox") << QStringLiteral("openbox");
        for (const harness::WindowManagerRow& desk : harness::DesktopWindowManagers())
            QTest::newRow(qPrintable(desk.name)) << desk.name;
    }
    void moveJustBeforeFullScreen() {
        QFETCH(QString, desk);
        if (const QString why = CannotRunHere(desk); !why.isEmpty()) QSKIP(qPrintable(why));
        X11Desk* session = DeskNamed(desk);
        QVERIFY2(session, qPrintable(lastError_));
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartOn(*session, desk, &g, &error), qPrintable(error));
        const QString id = QString::number(g.field.id);
        const auto moveOn = [&] {
            return session
                ->Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--relative"), id,
                                                  QStringLiteral("60"), QStringLiteral("40")})
                .ok();
        };
        // Near the screen's corner first, so two moves keep it whole on the
        // screen (where window managers would push it back), then how far
        // one such move takes the window here (xdotool counts from the
        // window inside the frame, and window managers differ in how they
        // take that), once it has come to rest.
        QVERIFY2(session
                     ->Run(QStringLiteral("xdotool"),
                           {QStringLiteral("windowmove"), id, QStringLiteral("100"), QStringLiteral("100")})
                     .ok(),
                 "xdotool windowmove failed");
        QTest::qWait(1000);
        const auto start = session->Describe(g.field.id);
        QVERIFY(start);
        QVERIFY2(moveOn(), "xdotool windowmove failed");
        QTest::qWait(1000);
        const auto first = session->Describe(g.field.id);
        QVERIFY(first);
        const QPoint step = first->outer().topLeft() - start->outer().topLeft();
        QVERIFY2(step.manhattanLength() > 20,
                 qPrintable(QStringLiteral("the move did not move it: ") + first->describe()));

        QVERIFY2(moveOn(), "xdotool windowmove failed");
        // Well inside the moment in which a move may still be the request's.
        QTest::qWait(60);
        QVERIFY2(Request(*session, g.field.id, {QStringLiteral("add"), QStringLiteral("FULLSCREEN")}, &error),
                 qPrintable(error));
        QTest::qWait(1500);
        const auto now = session->Describe(g.field.id);
        QVERIFY(now);
        const QPoint moved = now->outer().topLeft() - first->outer().topLeft();
        QVERIFY2((moved - step).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("moved by %1,%2, then full screen asked for: moved by %3,%4: ")
                                .arg(step.x())
                                .arg(step.y())
                                .arg(moved.x())
                                .arg(moved.y()) +
                            now->describe()));
        QVERIFY2(!now->states.contains(QStringLiteral("FULLSCREEN")), qPrintable(now->states.join(u',')));
    }

    // Closed while a box waits, and No to playing again after a lost round.
    void waysOut_data() {
        QTest::addColumn<QString>("desk");
        QTest::addColumn<QString>("way");
        for (const harness::WindowManagerRow& desk : harness::DesktopWindowManagers()) {
            QTest::newRow(qPrintable(desk.name + QStringLiteral(": closed while paused")))
                << desk.name << QStringLiteral("paused");
            QTest::newRow(qPrintable(desk.name + QStringLiteral(": No after a loss")))
                << desk.name << QStringLiteral("no");
        }
    }
    void waysOut() {
        QFETCH(QString, desk);
        if (const QString why = CannotRunHere(desk); !why.isEmpty()) QSKIP(qPrintable(why));
        QFETCH(QString, way);
        X11Desk* session = DeskNamed(desk);
        QVERIFY2(session, qPrintable(lastError_));
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartOn(*session, desk, &g, &error), qPrintable(error));
        if (way == QStringLiteral("paused")) {
            QVERIFY2(session->PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
            const auto box = WaitForBox(*session, 5000, &error);
            QVERIFY2(box, qPrintable(error));
            // As a person sees it: the box up and holding the keyboard.
            QVERIFY2(WaitFor([&] { return session->ActiveWindow() == box->id; }, 3000),
                     "the pause box did not get the keyboard");
            QVERIFY2(Request(*session, g.field.id, {QStringLiteral("close")}, &error), qPrintable(error));
        } else {
            DeskWindow field = g.field;
            harness::RoundOnDesk r;
            QVERIFY2(harness::LoseRound(*session, pictures_, &field, &r, &error), qPrintable(error));
            QCOMPARE(r.box.title, QStringLiteral("Tumblewick!"));
            QVERIFY2(r.box.transient, qPrintable(r.box.xprop));
            QVERIFY2(harness::Answer(*session, r.box, QStringLiteral("n"), &error), qPrintable(error));
            for (int more = 0; more < 3 && !session->WaitForExit(1500); ++more) {
                const GameWindows left = session->Look();
                if (!left.boxes.isEmpty())
                    QVERIFY2(harness::Answer(*session, left.boxes.first(), QStringLiteral("Return"), &error),
                             qPrintable(error));
            }
        }
        ExpectEnded(*session, way);
    }
};

QTEST_GUILESS_MAIN(DesktopWindowsTest)
#include "test_desktop_windows.moc"
