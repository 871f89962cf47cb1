// SPDX-License-Identifier: MIT
// The field's window: made hidden when the field loads, fixed in size,
// placed where the game says, titled by its caption.
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "test_field.h"

using testing::Rig;
using testing::TestField;

// Loads a field through Rig and compares the resulting widget with what the field's properties ask
// for. The load handler runs inside Start, when the window exists but is still hidden, so a
// position set there is in place by the time Start returns; a caption set later, from a key
// handler, has to reach a window already showing. The last two tests ask the backend directly and
// never start a field.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void madeHiddenWhenTheFieldLoads() {
        Rig rig;
        // Both begin at the failing value, so a load handler that never ran cannot pass.
        bool existed = false, visibleDuringLoad = true;
        testing::Handlers program;
        program.load = [&] {
            existed = rig.Window() != nullptr;
            visibleDuringLoad = existed && rig.Window()->isVisible();
        };
        rig.Start(nullptr, std::move(program));
        QVERIFY(existed);
        QVERIFY(!visibleDuringLoad);
        QVERIFY(rig.Window()->isVisible());
    }

    void aFixedWindowWithOnlyACloseButton() {
        Rig rig;
        rig.Start(nullptr);
        QWidget* window = rig.Window();
        QVERIFY(window && window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("Test field"));
        QCOMPARE(window->size(), QSize(312, 475));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window->minimumSize(), QSize(312, 475));
        QCOMPARE(window->maximumSize(), QSize(312, 475));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // This hint turns off the default title bar hints, leaving just those named explicitly.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Before its first paint the window shows the form's back colour
        // (kFieldBack, 0x00402010 as the design writes it), never the theme's.
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x40));
    }

    void titleFollowsTheCaption() {
        Rig rig;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) { rig.host.Field().Caption = "Round 2"; };
        rig.Start(nullptr, std::move(program));
        // The title is read straight after the key, with no events processed between, so it must
        // have changed by the time the handler returns.
        QTest::keyClick(rig.Window(), Qt::Key_Space);
        QCOMPARE(rig.Window()->windowTitle(), QStringLiteral("Round 2"));
    }

    void placedWhereTheGameSays_data() {
        QTest::addColumn<int>("leftTwips");
        QTest::addColumn<int>("topTwips");
        QTest::addColumn<QPoint>("framePixels");
        QTest::newRow("whole pixels") << 1500 << 750 << QPoint(100, 50);
        // At 15 twips a pixel, 1822 is 121.47 and goes down to 121, while 848 is 56.53 and goes up
        // to 57; cutting off the fraction would give 56.
        QTest::newRow("rounded to the nearer pixel") << 1822 << 848 << QPoint(121, 57);
        QTest::newRow("the top-left corner") << 0 << 0 << QPoint(0, 0);
    }
    void placedWhereTheGameSays() {
        QFETCH(int, leftTwips);
        QFETCH(int, topTwips);
        QFETCH(QPoint, framePixels);
        Rig rig;
        testing::Handlers program;
        program.load = [&] {
            rig.host.Field().Left = leftTwips;
            rig.host.Field().Top = topTwips;
        };
        rig.Start(nullptr, std::move(program));
        // For a top-level widget pos() includes the window frame, so the frame's corner is
        // compared, not that of the client area.
        QCOMPARE(rig.Window()->pos(), framePixels);
    }

    void screenSizeInTwips() {
        Rig rig;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(screen.width() > 0);
        // A screen 1280 pixels wide, for example, must be reported as 19200 twips.
        QCOMPARE(rig.backend.ScreenWidthTwips(), host::Single(screen.width() * 15));
        QCOMPARE(rig.backend.ScreenHeightTwips(), host::Single(screen.height() * 15));
    }

    void appPathIsTheExecutablesFolder() {
        Rig rig;
        QCOMPARE(QString::fromStdString(rig.backend.AppPath()), QCoreApplication::applicationDirPath());
        // Joining with a slash and finding the running program there shows that the path names its
        // real folder.
        QVERIFY(QFileInfo::exists(QString::fromStdString(rig.backend.AppPath()) + "/" +
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
