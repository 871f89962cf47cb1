// SPDX-License-Identifier: MIT
// The field's window takes its frame from the design: the border style and
// the minimise and maximise buttons.
#include <QtTest>

#include "host/form.h"
#include "host/qt/widgets/field_widget.h"

// Builds a FieldWidget from a WindowDesign for each data row and compares its window flags and
// sizes with that design. The rows pair a border style with the two buttons and say whether the
// size must be fixed. The widget is never shown; everything is read straight from its properties.
// The macro lets host::Border travel in a QVariant, which a QtTest data column needs.
Q_DECLARE_METATYPE(host::Border)

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void windowFrameFollowsTheDesign_data() {
        QTest::addColumn<host::Border>("border");
        QTest::addColumn<bool>("minButton");
        QTest::addColumn<bool>("maxButton");
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("fixed single, no buttons (the game's)") << host::Border::FixedSingle << false << false << true;
        QTest::newRow("fixed single, minimise") << host::Border::FixedSingle << true << false << true;
        QTest::newRow("sizable, both buttons") << host::Border::Sizable << true << true << false;
        QTest::newRow("sizable, maximise") << host::Border::Sizable << false << true << false;
        // A window without a border is expected to be fixed in size too, just like FixedSingle.
        QTest::newRow("no border") << host::Border::None << false << false << true;
    }
    void windowFrameFollowsTheDesign() {
        QFETCH(host::Border, border);
        QFETCH(bool, minButton);
        QFETCH(bool, maxButton);
        QFETCH(bool, fixedSize);
        const host::WindowDesign design{.caption = "Frame",
                                        .borderStyle = border,
                                        .maxButton = maxButton,
                                        .minButton = minButton,
                                        .scaleWidth = 300 * host::kTwipsPerPixel,
                                        .scaleHeight = 200 * host::kTwipsPerPixel,
                                        .outerWidth = 306 * host::kTwipsPerPixel,
                                        .outerHeight = 225 * host::kTwipsPerPixel};
        // The form is declared first so that it outlives the widget built on it.
        const host::Form form(design);
        host::qt::FieldWidget window(form, nullptr);
        const Qt::WindowFlags flags = window.windowFlags();

        QVERIFY(flags.testFlag(Qt::Window));
        QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), border == host::Border::None);
        if (border != host::Border::None) {
            QVERIFY(flags.testFlag(Qt::WindowTitleHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            // Customised: the desktop adds no button the design leaves out.
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        }
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minButton);
        QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), maxButton);
        // The widget takes the design's inner 300 by 200 pixels, not the outer 306 by 225.
        QCOMPARE(window.size(), QSize(300, 200));
        // Qt fixes a window's size by making its minimum and maximum equal, so comparing the two
        // tells a fixed window from a sizable one.
        QCOMPARE(window.minimumSize() == window.maximumSize(), fixedSize);
    }
};

QTEST_MAIN(FrameTest)
#include "test_frame.moc"
