// SPDX-License-Identifier: MIT
// A clean end is status 0 and nothing on stderr whatever session bus the
// desktop has: none named and none at the runtime folder (where the bus
// library goes on to try to start one, and fails), one named that cannot
// be reached, or a real one. Labelled startup only, so the sanitizer tree
// runs it on its own game too: there a leak at the end would make the
// status 1 and fill stderr with the report.
#include <QDir>
#include <QtTest>

#include "harness/tools.h"
#include "harness/x11/x11_desk.h"

using namespace harness;

namespace {

enum class Bus { None, Unreachable, TheDesks };

}  // namespace

Q_DECLARE_METATYPE(Bus)

class SessionBusTest : public QObject {
    Q_OBJECT

    X11Desk desk_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void cleanEndIsStatusZero_data() {
        QTest::addColumn<Bus>("bus");
        QTest::newRow("no session bus") << Bus::None;
        QTest::newRow("one that cannot be reached") << Bus::Unreachable;
        QTest::newRow("the desktop's own") << Bus::TheDesks;
    }
    void cleanEndIsStatusZero() {
        QFETCH(Bus, bus);
        QProcessEnvironment env = desk_.ClientEnvironment();
        // A runtime folder of the row's own: the desk's holds its bus, which
        // the bus library finds there when no address is named.
        const QString own = desk_.ScratchDir() + QStringLiteral("/") + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(own + QStringLiteral("/run")) && QDir().mkpath(own + QStringLiteral("/tmp")));
        QFile::setPermissions(own + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("TMPDIR"), own + QStringLiteral("/tmp"));
        if (bus == Bus::None) {
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own + QStringLiteral("/run"));
        } else if (bus == Bus::Unreachable) {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own + QStringLiteral("/run"));
        } else {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), desk_.BusAddress());
        }
        // On the sanitizer tree: a leak the suppressions name is not one of
        // ours, and the checker's note of using one is no line of the game's.
        // Full stacks, so a leak made deep inside Qt is known by the Qt
        // function that made it (tests/sanitizer/lsan.supp).
        const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"), lsan + (lsan.isEmpty() ? QString() : QStringLiteral(":")) +
                                                       QStringLiteral("print_suppressions=0:fast_unwind_on_malloc=0"));
        Child game(QStringLiteral("tumblewick"));
        QString error;
        QVERIFY2(game.Start(BuiltProgram(), {}, env, &error), qPrintable(error));
        QList<quint64> field;
        QVERIFY2(WaitFor(
                     [&] {
                         field = desk_.WindowsNamed(QStringLiteral("^Tumblewick!$"));
                         return !field.isEmpty() || !game.Running();
                     },
                     30000),
                 "the field never showed");
        QVERIFY2(game.Running(), game.Stderr().constData());
        QVERIFY2(desk_.PressKeys(field.first(), {QStringLiteral("alt+F4")}, &error), qPrintable(error));
        QVERIFY2(game.WaitForExit(30000), "Alt+F4 did not end the game");
        QVERIFY(!game.Crashed());
        const QByteArray said = game.Stderr();
        QVERIFY2(game.ExitCode() == 0 && said.isEmpty(),
                 qPrintable(QStringLiteral("status %1, stderr: %2").arg(game.ExitCode()).arg(QString::fromUtf8(said))));
    }
};

QTEST_GUILESS_MAIN(SessionBusTest)
#include "test_session_bus.moc"
