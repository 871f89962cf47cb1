// SPDX-License-Identifier: MIT
// How the Qt backend draws a field: back to front, whole pixels, pictures
// crisp at any device pixel ratio.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include "colour_check.h"
#include "fresh_drawing.h"
#include "host/qt/backend/qt_pictures.h"
#include "host/qt/widgets/field_painter.h"
#include "host/qt/widgets/geometry.h"
#include "screen_grab.h"
#include "test_field.h"

using host::Colour;
using testing::Patchwork;
using testing::Render;
using testing::Rig;
using testing::TestField;

namespace {

// Builds small fields of images, shapes and labels at known boxes, draws them into a QImage and
// compares the pixels with exact colours. A test hands Rig::Start a callback that fills a
// TestField, then draws the loaded field with RenderLoaded; the last two tests also go through the
// real window. The order of the Add calls matters, because the control added first has to end up
// in front. The constants below hold red in the low byte and blue in the third, the reverse of
// QRgb, so a Colour goes through Rgb() before it is compared.
constexpr Colour kRed = 0x000000FF;
constexpr Colour kGreen = 0x0000FF00;
constexpr Colour kBlue = 0x00FF0000;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;
constexpr Colour kPink = 0x00C0C0FF;

// QColor::rgb() reports alpha as 255, so the result can be compared directly with QImage::pixel()
// on an opaque image.
QRgb Rgb(Colour c) { return host::qt::ToQColor(c).rgb(); }

// Looks the field up at the moment of the call and dereferences it, so rig.Start has to come
// first.
QImage RenderLoaded(Rig& rig, int ratio = 1) { return Render(*rig.host.LoadedField(), ratio); }

enum class Kind { Image, Shape, Label };

// A control of the given kind covering `box`, showing one flat colour there.
QRgb AddCovering(TestField& field, Kind kind, QRect box, Colour colour) {
    switch (kind) {
    case Kind::Image: {
        // AddImage is given only a corner, so the picture itself must have the box's size to cover
        // it.
        QImage flat(box.size(), QImage::Format_RGB32);
        flat.fill(host::qt::ToQColor(colour));
        field.AddImage(box.topLeft(), host::qt::PictureFromImage(flat, "flat"));
        break;
    }
    // Border and fill are the same colour, or the outermost pixels would differ and the box would
    // not be flat.
    case Kind::Shape: field.AddShape(box, colour, colour, true); break;
    // The caption is empty so that the white fore colour never shows and the back colour is all
    // there is.
    case Kind::Label: field.AddLabel(box, "", colour, kWhite); break;
    }
    return Rgb(colour);
}

}  // namespace

using testing::OnlyColour;

// Lets QTest's data columns and QFETCH carry a Kind. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class PaintingTest : public QObject {
    Q_OBJECT
private slots:
    void fieldBackColourFillsTheWindow() {
        Rig rig;
        rig.Start(nullptr);
        const QImage image = RenderLoaded(rig);
        QVERIFY(OnlyColour(image, image.rect(), Rgb(testing::kFieldBack)));
    }

    void shapeOutlineAndFill_data() {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<Colour>("border");
        QTest::addColumn<Colour>("fill");
        QTest::addColumn<bool>("solid");
        QTest::newRow("a star: 9x9, white inside a black ring") << QRect(20, 30, 9, 9) << kBlack << kWhite << true;
        QTest::newRow("a wide solid box") << QRect(41, 50, 30, 12) << kRed << kBlue << true;
        QTest::newRow("the pause cover") << QRect(144, 208, 81, 33) << kPink << kBlack << true;
        // The white fill is given but must not appear: with solid false only the green ring is
        // drawn.
        QTest::newRow("hollow: the field shows through") << QRect(10, 100, 20, 20) << kGreen << kWhite << false;
    }
    void shapeOutlineAndFill() {
        QFETCH(QRect, box);
        QFETCH(Colour, border);
        QFETCH(Colour, fill);
        QFETCH(bool, solid);
        Rig rig;
        rig.Start([&](TestField& f) { f.AddShape(box, border, fill, solid); });
        const QImage image = RenderLoaded(rig);

        const QRgb back = Rgb(testing::kFieldBack);
        // A hollow shape leaves its inside to whatever lies behind, which here is the bare field.
        const QRgb inside = solid ? Rgb(fill) : back;
        // The scan goes one pixel beyond the box on each side, so a shape drawn too large fails as
        // well. QRect::bottom() is the last row inside: the 9x9 star at (20,30) ends at row 38,
        // and rows 29 to 39 are looked at.
        for (int y = box.top() - 1; y <= box.bottom() + 1; ++y) {
            for (int x = box.left() - 1; x <= box.right() + 1; ++x) {
                const bool out = !box.contains(x, y);
                // The outline is one pixel wide and lies inside the box. For the star, (20,33) is
                // ring, (24,34) is fill and (19,33) is field.
                const bool ring = !out && (x == box.left() || x == box.right() || y == box.top() || y == box.bottom());
                const QRgb expected = out ? back : ring ? Rgb(border) : inside;
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixel(x, y), 0, 16)
                                         .arg(expected, 0, 16)));
            }
        }
    }

    void squareShapeKeepsToTheMiddle() {
        Rig rig;
        // The side is the shorter of 21 and 9, and the 12 columns left over are split 6 and 6. The
        // square therefore covers columns 56 to 64, with the field showing in 50 to 55 and 65 to
        // 70. Inside its one-pixel outline 7x7 pixels of fill remain.
        rig.Start(
            [](TestField& f) { f.AddShape(QRect(50, 60, 21, 9), kRed, kBlue, true, true, host::Shape::Kind::Square); });
        const QImage image = RenderLoaded(rig);
        const QRgb back = Rgb(testing::kFieldBack);
        QVERIFY(OnlyColour(image, QRect(50, 60, 6, 9), back));
        QVERIFY(OnlyColour(image, QRect(65, 60, 6, 9), back));
        QVERIFY(OnlyColour(image, QRect(56, 60, 9, 1), Rgb(kRed)));
        QVERIFY(OnlyColour(image, QRect(57, 61, 7, 7), Rgb(kBlue)));
    }

    void earlierInTheDesignIsInFront_data() {
        QTest::addColumn<Kind>("front");
        QTest::addColumn<Kind>("behind");
        QTest::newRow("image over shape") << Kind::Image << Kind::Shape;
        QTest::newRow("shape over image") << Kind::Shape << Kind::Image;
        QTest::newRow("label over image") << Kind::Label << Kind::Image;
        QTest::newRow("image over label") << Kind::Image << Kind::Label;
        QTest::newRow("shape over label") << Kind::Shape << Kind::Label;
    }
    void earlierInTheDesignIsInFront() {
        QFETCH(Kind, front);
        QFETCH(Kind, behind);
        // The front box covers (30,40) to (49,59) and the one behind (40,50) to (69,79), so they
        // share the 10x10 pixels from (40,50) to (49,59). Only there does the order of drawing
        // show.
        const QRect frontBox(30, 40, 20, 20);
        const QRect behindBox(40, 50, 30, 30);  // sticks out below and to the right
        QRgb frontColour = 0, behindColour = 0;
        Rig rig;
        // The callback fills in both colours by reference, so they hold their values only once
        // Start has run it. The front control is added first, and that alone puts it in front.
        rig.Start([&](TestField& f) {
            frontColour = AddCovering(f, front, frontBox, kRed);
            behindColour = AddCovering(f, behind, behindBox, kBlue);
        });
        const QImage image = RenderLoaded(rig);
        QVERIFY(OnlyColour(image, frontBox, frontColour));
        // This corner of the rear box lies wholly clear of the front one and proves that the rear
        // control was drawn at all.
        QVERIFY(OnlyColour(image, QRect(50, 60, 20, 20), behindColour));
        // Row 39 from column 29 to 50 is just above the front box with one pixel to spare at
        // either end, and still well above the rear box.
        QVERIFY(OnlyColour(image, QRect(frontBox.topLeft() - QPoint(1, 1), QSize(22, 1)), Rgb(testing::kFieldBack)));
    }

    void hiddenControlPaintsNothing_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("image") << Kind::Image;
        QTest::newRow("shape") << Kind::Shape;
        QTest::newRow("label") << Kind::Label;
    }
    void hiddenControlPaintsNothing() {
        QFETCH(Kind, kind);
        Rig rig;
        rig.Start([&](TestField& f) {
            // The false in each call is the visible flag. Each control is given colours or text
            // that would show against the field if the flag were ignored.
            switch (kind) {
            case Kind::Image: f.AddImage(QPoint(10, 10), Patchwork(30, 20), false); break;
            case Kind::Shape: f.AddShape(QRect(10, 10, 30, 20), kRed, kBlue, true, false); break;
            case Kind::Label: f.AddLabel(QRect(10, 10, 80, 17), "Lives 3", kBlack, kWhite, false); break;
            }
        });
        const QImage image = RenderLoaded(rig);
        QVERIFY(OnlyColour(image, image.rect(), Rgb(testing::kFieldBack)));
    }

    void labelIsOpaqueAndKeepsItsTextInside() {
        const QRect box(40, 60, 50, 17);
        Rig rig;
        rig.Start([&](TestField& f) {
            // The caption is far wider than 50 pixels and has a space in it, so both running over
            // the edge and wrapping below the box would be caught.
            f.AddLabel(box, "WWWWWWWWWWWWWWWWWWWWWWWW WWWWWWWWWWWWW", kBlack, kWhite);
            // Covers columns 20 to 119 and rows 40 to 99. Its red outline must stay clear of the
            // strips checked below: the one right of the label is 29 wide and ends at column 118,
            // one short of the outline.
            f.AddShape(QRect(20, 40, 100, 60), kRed, kBlue, true);  // behind the label
        });
        const QImage image = RenderLoaded(rig);
        int textPixels = 0;
        int firstTextColumn = INT_MAX;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Exact equality also rules out smoothed text, whose edge pixels would be mixtures
                // of the two colours.
                QVERIFY2(pixel == Rgb(kBlack) || pixel == Rgb(kWhite), "only back and fore colour in the box");
                if (pixel == Rgb(kWhite)) {
                    ++textPixels;
                    firstTextColumn = std::min(firstTextColumn, x);
                }
            }
        // Without this a label that drew no text at all would pass the loop above. It also ensures
        // that firstTextColumn is no longer INT_MAX below.
        QVERIFY(textPixels > 20);
        QVERIFY2(firstTextColumn - box.left() <= 3, "the caption starts at the box's left");
        // Around the box the shape behind shows, untouched by the long caption.
        QVERIFY(OnlyColour(image, QRect(box.right() + 1, box.top(), 29, box.height()), Rgb(kBlue)));
        QVERIFY(OnlyColour(image, QRect(box.left(), box.bottom() + 1, box.width(), 10), Rgb(kBlue)));
    }

    void labelWithoutCaptionIsJustItsBox() {
        const QRect box(216, 16, 81, 17);
        Rig rig;
        rig.Start([&](TestField& f) { f.AddLabel(box, "", kGreen, kWhite); });
        const QImage image = RenderLoaded(rig);
        QVERIFY(OnlyColour(image, box, Rgb(kGreen)));
        const QRgb back = Rgb(testing::kFieldBack);
        // The strips above and below are two pixels wider than the box, 83 for its 81, so that
        // they take in the corners as well.
        QVERIFY(OnlyColour(image, QRect(box.left() - 1, box.top() - 1, box.width() + 2, 1), back));
        QVERIFY(OnlyColour(image, QRect(box.left() - 1, box.bottom() + 1, box.width() + 2, 1), back));
        QVERIFY(OnlyColour(image, QRect(box.left() - 1, box.top(), 1, box.height()), back));
        QVERIFY(OnlyColour(image, QRect(box.right() + 1, box.top(), 1, box.height()), back));
    }

    void picturesStayCrisp_data() {
        QTest::addColumn<int>("ratio");
        QTest::newRow("ratio 1") << 1;
        QTest::newRow("ratio 2: each picture pixel a 2x2 block") << 2;
        QTest::newRow("ratio 3: each picture pixel a 3x3 block") << 3;
    }
    void picturesStayCrisp() {
        QFETCH(int, ratio);
        const host::Picture picture = Patchwork(7, 5);
        // Refers into the picture's own native data, so picture has to outlive it.
        const QImage& source = picture.native->image;
        const QPoint at(13, 7);
        Rig rig;
        rig.Start([&](TestField& f) {
            f.AddImage(at, picture);
            // The fill reaches well past the picture on all sides, so the strips checked at the
            // end see only green and never the red outline.
            f.AddShape(QRect(5, 0, 40, 30), kRed, kGreen, true);  // behind, around it
        });
        const QImage image = RenderLoaded(rig, ratio);
        QCOMPARE(image.size(), QSize(312 * ratio, 475 * ratio));

        // Position and size both scale: at ratio 2 the 7x5 picture at (13,7) fills 14x10 device
        // pixels from (26,14).
        const QRect deviceBox(at * ratio, source.size() * ratio);
        for (int y = deviceBox.top(); y <= deviceBox.bottom(); ++y)
            for (int x = deviceBox.left(); x <= deviceBox.right(); ++x) {
                // Whole-number division takes every device pixel of a block back to the same
                // picture pixel. At ratio 2 device columns 28 and 29 both give column 1.
                const QPoint p((x - deviceBox.left()) / ratio, (y - deviceBox.top()) / ratio);
                if (image.pixel(x, y) != source.pixel(p))
                    QFAIL(qPrintable(QStringLiteral("device pixel (%1,%2) is not picture pixel (%3,%4)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(p.x())
                                         .arg(p.y())));
            }
        // Right up to the box's edge, the shape behind: no blending over the edge.
        QVERIFY(OnlyColour(image, QRect(deviceBox.left() - ratio, deviceBox.top(), ratio, deviceBox.height()),
                           Rgb(kGreen)));
        // Each strip is ratio device pixels wide, which is one field pixel.
        QVERIFY(
            OnlyColour(image, QRect(deviceBox.right() + 1, deviceBox.top(), ratio, deviceBox.height()), Rgb(kGreen)));
        QVERIFY(
            OnlyColour(image, QRect(deviceBox.left(), deviceBox.bottom() + 1, deviceBox.width(), ratio), Rgb(kGreen)));
    }

    void windowShowsTheField() {
        Rig rig;
        rig.Start([](TestField& f) {
            f.AddImage(QPoint(121, 56), Patchwork(9, 11));
            f.AddShape(QRect(8, 0, 9, 9), kBlack, kWhite, true);
            f.AddLabel(QRect(216, 16, 81, 17), "Lives 3", kBlack, kWhite);
        });
        QVERIFY(rig.Window());
        // QImage equality compares the format too, so the grab is brought to RGB32 before the
        // comparison.
        const QImage grabbed = rig.Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(grabbed, RenderLoaded(rig));
    }

    void theScreenCatchesUpAfterEachHandler() {
        Rig rig;
        host::Shape* shape = nullptr;
        testing::Handlers program;
        // The handler only sets a property and asks for no repaint; the change has to reach the
        // screen by itself. It captures the pointer by reference because shape is still null here
        // and is set when the field is built.
        program.keyDown = [&](host::Integer, host::Integer) { shape->FillColor = kRed; };
        rig.Start([&](TestField& f) { shape = &f.AddShape(QRect(60, 80, 20, 20), kBlack, kBlue, true); },
                  std::move(program));
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window()));
        // Painting comes later through the event loop, so the check is repeated until it holds or
        // times out. Pixel (70,90) is inside the outline, and seeing blue first proves that the
        // red below comes from the key press.
        QTRY_COMPARE(testing::OnScreen(rig.Window()).pixel(70, 90), Rgb(kBlue));
        QTest::keyClick(rig.Window(), Qt::Key_Space);
        QTRY_COMPARE(testing::OnScreen(rig.Window()).pixel(70, 90), Rgb(kRed));
    }
};

QTEST_MAIN(PaintingTest)
#include "test_painting.moc"
