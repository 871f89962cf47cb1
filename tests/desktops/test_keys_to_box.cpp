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
#include "support/skip_without.h"

using namespace harness;

class KeysToBoxTest : public QObject {
    Q_OBJECT

    X11DeskPool desks_;

private slots:
    void initTestCase() { SKIP_WITHOUT(X11Desk().MissingTools()); }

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

        // The field takes the keyboard from the box.
        const ToolResult focus =
            session->Run(QStringLiteral("xdotool"),
                         {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(field->id)});
        QVERIFY2(focus.ok(), qPrintable(focus.describe()));
        QTest::qWait(500);
        const ToolResult typed = session->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        QVERIFY2(typed.ok(), qPrintable(typed.describe()));
        QVERIFY2(WaitFor([&] { return session->Look().boxes.isEmpty(); }, 3000),
                 qPrintable(key + QStringLiteral(" typed with the field holding the keyboard did not answer the box")));
        QVERIFY2(session->Running(), "the game ended");
        session->WaitForExit(0);
    }
};

QTEST_GUILESS_MAIN(KeysToBoxTest)
#include "test_keys_to_box.moc"
