// SPDX-License-Identifier: MIT
// Keys reach the box that waits, whichever of the game's windows holds the
// keyboard. On Wayland, mutter and kwin give the keyboard to the field when
// it is clicked while a box waits, and Qt drops the keys a blocked window
// gets; here the same happens on X by handing the field the input focus
// directly (XSetInputFocus, past the window manager), then typing to
// whatever has the focus.
#include <QtTest>

#include "harness/x11/window_managers.h"
#include "harness/x11/x11_desk.h"

using namespace harness;

class KeysToBoxTest : public QObject {
    Q_OBJECT

    X11DeskPool desks_;

private slots:
    void initTestCase() {
        // xev reads the field's focus events.
        if (const QString why = DeskSkip(X11Desk(), {QStringLiteral("xev")}); !why.isEmpty()) QSKIP(qPrintable(why));
    }

    void keysReachTheBox_data() {
        QTest::addColumn<QString>("desk");
        QTest::addColumn<QString>("key");
        QStringList names{QStringLiteral("openbox")};
        for (const harness::WindowManagerRow& desk : harness::DesktopWindowManagers())
            if (OnPath(desk.program)) names << desk.name;
        for (const QString& name : names) QTest::newRow(qPrintable(name)) << name << QStringLiteral("Return");
    }
    void keysReachTheBox() {
        QFETCH(QString, desk);
        if (const QString why = CannotRunHere(desk); !why.isEmpty()) QSKIP(qPrintable(why));
        QFETCH(QString, key);
        QString error;
        X11Desk* session = desks_.Get(desk, &error);
        QVERIFY2(session, qPrintable(error));
        QVERIFY2(session->StartGame({}, &error), qPrintable(error));
        const auto end = qScopeGuard([&] { session->StopGame(); });
        const auto field = WaitForField(*session, 20000, &error);
        QVERIFY2(field, qPrintable(error));
        QVERIFY2(session->PressKeys(field->id, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto box = WaitForBox(*session, 5000, &error);
        QVERIFY2(box, qPrintable(error));
        QVERIFY2(WaitFor([&] { return session->ActiveWindow() == box->id; }, 3000),
                 "the pause box did not get the keyboard");

        // The field takes the keyboard from the box. Where the window
        // manager lets the game hand it back to the box, the field holds it
        // only for an instant: too short to be seen by asking who holds it
        // (windowfocus --sync asks, and on a busy machine can miss it and
        // wait for ever), so the field's own focus events are read instead,
        // from a watch that is known to listen before the focus moves.
        QProcess watch;
        watch.setProcessEnvironment(session->ClientEnvironment());
        watch.start(QStringLiteral("xev"),
                    {QStringLiteral("-id"), QString::number(field->id), QStringLiteral("-event"),
                     QStringLiteral("focus"), QStringLiteral("-event"), QStringLiteral("property")});
        QVERIFY2(watch.waitForStarted(), qPrintable(watch.errorString()));
        const auto endWatch = qScopeGuard([&] {
            watch.kill();
            watch.waitForFinished();
        });
        QByteArray seen;
        const auto saw = [&](const QByteArray& what) {
            seen += watch.readAllStandardOutput();
            return seen.contains(what);
        };
        // It listens once a mark set on the field reaches it.
        QVERIFY2(WaitFor(
                     [&] {
                         session->Run(
                             QStringLiteral("xprop"),
                             {QStringLiteral("-id"), QString::number(field->id), QStringLiteral("-f"),
                              QStringLiteral("TUMBLEWICK_TEST_MARK"), QStringLiteral("8s"), QStringLiteral("-set"),
                              QStringLiteral("TUMBLEWICK_TEST_MARK"), QStringLiteral("listening")});
                         return WaitFor([&] { return saw("PropertyNotify"); }, 500);
                     },
                     20000, 0),
                 "the watch on the field's focus never listened");
        const ToolResult focus =
            session->Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QString::number(field->id)});
        QVERIFY2(focus.ok(), qPrintable(focus.describe()));
        QVERIFY2(WaitFor([&] { return saw("FocusIn"); }, 10000), "the field never got the keyboard");
        // As before: the game hears of the change (openbox and kwin then
        // give the box the keyboard back, mutter and xfwm4 leave it with
        // the field), then the key goes to whichever holds it.
        QTest::qWait(500);
        const ToolResult typed = session->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        QVERIFY2(typed.ok(), qPrintable(typed.describe()));
        QVERIFY2(WaitFor([&] { return session->Look().boxes.isEmpty(); }, 3000),
                 qPrintable(key + QStringLiteral(" typed after the field held the keyboard did not answer the box")));
        QVERIFY2(session->Running(), "the game ended");
        session->WaitForExit(0);
    }
};

QTEST_GUILESS_MAIN(KeysToBoxTest)
#include "test_keys_to_box.moc"
