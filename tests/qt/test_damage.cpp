// SPDX-License-Identifier: MIT
// What the window paints again after a handler: the old and the new place
// of what changed and nothing else, and the screen then the same, pixel for
// pixel, as a whole fresh drawing of the field. Run at the device pixel
// ratio the environment gives (qt.damage at 1, qt.damage_scaled at 2).
#include <functional>

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtTest>

#include "fresh_drawing.h"
#include "host/qt/backend/qt_pictures.h"
#include "host/qt/widgets/field_painter.h"
#include "screen_grab.h"
#include "test_field.h"

using host::Colour;
using testing::Patchwork;
using testing::Render;
using testing::Rig;
using testing::TestField;

namespace {

constexpr Colour kBlack = 0x00000000;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kPink = 0x00C0C0FF;
constexpr int kTwips = host::kTwipsPerPixel;

// The field every row starts from: the lives label in front of a star that
// can pass behind it, the man, and a pause cover not yet shown.
struct Scene {
    host::Label* label = nullptr;
    host::Shape* star = nullptr;
    host::Image* man = nullptr;
    host::Shape* cover = nullptr;
    host::Picture smallMan = Patchwork(6, 5);
};

constexpr QRect kLabel(16, 16, 81, 17);
constexpr QRect kStar(31, 40, 9, 9);
constexpr QRect kMan(100, 150, 12, 14);
constexpr QRect kCover(60, 200, 40, 20);

using Change = std::function<void(Scene&)>;

// Counts the window's paints and the region they covered.
class PaintWatch final : public QObject {
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Whether the window shows `form` as a whole fresh drawing would, on the
// screen and in what the window paints from, at its own device pixel ratio.
// At a ratio above 1 the offscreen platform hands back only as many device
// pixels as the window has logical ones, from its top left corner: the
// scenes keep to that corner.
bool ShowsTheField(QWidget* window, const host::Form& form, QString* why) {
    const qreal ratio = window->devicePixelRatioF();
    const QImage screen = testing::OnScreen(window);
    const QImage fresh = Render(form, ratio).convertToFormat(QImage::Format_RGB32);
    if (screen != fresh.copy(QRect(QPoint(0, 0), screen.size()))) {
        *why = QStringLiteral("the screen differs from a fresh drawing");
        return false;
    }
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (painted != fresh) {
        *why = QStringLiteral("at ratio %1 the window paints other pixels than a fresh drawing").arg(ratio);
        return false;
    }
    return true;
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class DamageTest : public QObject {
    Q_OBJECT
private slots:
    void onlyWhatChangedIsPainted_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QRegion>("expected");
        QTest::newRow("a star moves") << Change([](Scene& s) { s.star->Top = 220 * kTwips; })
                                      << (QRegion(kStar) + QRect(31, 220, 9, 9));
        QTest::newRow("a star moves behind the label")
            << Change([](Scene& s) { s.star->Top = 20 * kTwips; }) << (QRegion(kStar) + QRect(31, 20, 9, 9));
        QTest::newRow("a star moves a pixel")
            << Change([](Scene& s) { s.star->Top = 41 * kTwips; }) << QRegion(QRect(31, 40, 9, 10));
        QTest::newRow("the cover shows") << Change([](Scene& s) { s.cover->Visible = true; }) << QRegion(kCover);
        QTest::newRow("the man gets a smaller picture")
            << Change([](Scene& s) { s.man->SetPicture(s.smallMan); }) << QRegion(kMan);
        QTest::newRow("the man moves onto the cover's place and it shows") << Change([](Scene& s) {
            s.man->Left = 70 * kTwips;
            s.man->Top = 205 * kTwips;
            s.cover->Visible = true;
        }) << (QRegion(kMan) + kCover + QRect(70, 205, 12, 14));
        QTest::newRow("the label's caption changes")
            << Change([](Scene& s) { s.label->Caption = "Lives  x  2"; }) << QRegion(kLabel);
        QTest::newRow("the label's colour changes")
            << Change([](Scene& s) { s.label->ForeColor = kPink; }) << QRegion(kLabel);
        QTest::newRow("a star is set where it stands")
            << Change([](Scene& s) { s.star->Top = 40 * kTwips; }) << QRegion();
    }
    void onlyWhatChangedIsPainted() {
        QFETCH(Change, change);
        QFETCH(QRegion, expected);
        Rig rig;
        Scene scene;
        testing::Handlers handlers;
        handlers.keyDown = [&](host::Integer, host::Integer) { change(scene); };
        rig.Start(
            [&](TestField& f) {
                scene.label = &f.AddLabel(kLabel, "Lives  x  3", kBlack, kWhite);
                scene.star = &f.AddShape(kStar, kBlack, kWhite, true, true, host::Shape::Kind::Square);
                scene.man = &f.AddImage(kMan.topLeft(), Patchwork(kMan.width(), kMan.height()));
                scene.cover = &f.AddShape(kCover, kPink, kBlack, true, false);
            },
            std::move(handlers));
        QWidget* window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();

        PaintWatch watch;
        window->installEventFilter(&watch);
        QTest::keyClick(window, Qt::Key_Space);
        QCoreApplication::processEvents();
        window->removeEventFilter(&watch);

        QCOMPARE(watch.painted, expected);
        QCOMPARE(watch.paints, expected.isEmpty() ? 0 : 1);
        QString why;
        QVERIFY2(ShowsTheField(window, *rig.host.LoadedField(), &why), qPrintable(why));
    }

    void theBackColourRepaintsAll() {
        Rig rig;
        host::Form* form = nullptr;
        testing::Handlers handlers;
        handlers.keyDown = [&](host::Integer, host::Integer) { form->BackColor = kPink; };
        rig.Start(
            [&](TestField& f) {
                form = &f;
                f.AddShape(kStar, kBlack, kWhite, true);
            },
            std::move(handlers));
        QWidget* window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        PaintWatch watch;
        window->installEventFilter(&watch);
        QTest::keyClick(window, Qt::Key_Space);
        window->removeEventFilter(&watch);
        QCOMPARE(watch.painted, QRegion(window->rect()));
        QString why;
        QVERIFY2(ShowsTheField(window, *form, &why), qPrintable(why));
    }

    // Shown again after being hidden, the window is painted whole from what
    // the changes brought up to date, not from the field as first drawn.
    void exposedAgainItShowsTheFieldAsItStands() {
        Rig rig;
        Scene scene;
        testing::Handlers handlers;
        handlers.keyDown = [&](host::Integer, host::Integer) {
            scene.star->Top = 200 * kTwips;
            scene.label->Caption = "Lives  x  1";
        };
        rig.Start(
            [&](TestField& f) {
                scene.label = &f.AddLabel(kLabel, "Lives  x  3", kBlack, kWhite);
                scene.star = &f.AddShape(kStar, kBlack, kWhite, true);
            },
            std::move(handlers));
        QWidget* window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_Space);
        window->hide();
        QCoreApplication::processEvents();
        PaintWatch watch;
        window->installEventFilter(&watch);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(watch.paints > 0);
        window->removeEventFilter(&watch);
        QCOMPARE(watch.painted, QRegion(window->rect()));
        QString why;
        QVERIFY2(ShowsTheField(window, *rig.host.LoadedField(), &why), qPrintable(why));
    }
};

QTEST_MAIN(DamageTest)
#include "test_damage.moc"
