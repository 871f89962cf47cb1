// SPDX-License-Identifier: MIT
// The field after its window has moved to a monitor of another scale: the
// window keeps a copy of the field at its device pixel ratio, and a copy
// kept from the old monitor would show a blurred or half-sized field there.
// On the offscreen platform with two screens side by side, one at 1x and
// one at 2x, set up before the application starts.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include "fresh_drawing.h"
#include "screen_grab.h"
#include "test_field.h"

using testing::Render;
using testing::Rig;
using testing::TestField;

namespace {

constexpr host::Colour kBlack = 0x00000000;
constexpr host::Colour kWhite = 0x00FFFFFF;
constexpr int kTwips = host::kTwipsPerPixel;

constexpr QRect kLabel(16, 16, 81, 17);
constexpr QRect kStar(31, 40, 9, 9);

// The two screens side by side. Their scales come from Qt's own per-screen
// factors (QT_SCREEN_SCALE_FACTORS), which every platform honours, where a
// ratio in the offscreen platform's description reaches its windows only
// on some Qt versions.
constexpr char kTwoScales[] = R"({
  "screens": [
    {"name": "one", "x": 0, "y": 0, "width": 1200, "height": 1000, "logicalDpi": 96},
    {"name": "two", "x": 1200, "y": 0, "width": 1200, "height": 1000, "logicalDpi": 96}
  ]
})";

QScreen* ScreenAt(qreal ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() == ratio) return screen;
    return nullptr;
}

// The window as a fresh drawing of `form` at the window's ratio would show
// it, in what the window paints and on the screen. The offscreen
// platform's copy of a window holds as many device pixels as the window has
// logical ones, from its top left corner.
bool ShowsTheField(QWidget* window, const host::Form& form, QString* why) {
    const qreal ratio = window->devicePixelRatioF();
    const QImage fresh = Render(form, ratio).convertToFormat(QImage::Format_RGB32);
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (painted != fresh) {
        *why = QStringLiteral("at ratio %1 the window paints other pixels than a fresh drawing").arg(ratio);
        return false;
    }
    const QImage screen = testing::OnScreen(window);
    if (screen != fresh.copy(QRect(QPoint(0, 0), screen.size()))) {
        *why = QStringLiteral("at ratio %1 the screen differs from a fresh drawing").arg(ratio);
        return false;
    }
    return true;
}

}  // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(ScreenAt(1) && ScreenAt(2), "the platform did not give a 1x and a 2x screen"); }

    // The ratios the window's screens have, one move after another; after
    // each move a handler changes the field, and the window then shows it
    // as it stands.
    void aMoveToAnotherScaleShowsTheFieldAsItStands_data() {
        QTest::addColumn<QList<qreal>>("moves");
        QTest::newRow("1x to 2x") << QList<qreal>{2};
        QTest::newRow("1x to 2x and back") << QList<qreal>{2, 1};
    }
    void aMoveToAnotherScaleShowsTheFieldAsItStands() {
        QFETCH(QList<qreal>, moves);
        Rig rig;
        host::Label* label = nullptr;
        host::Shape* star = nullptr;
        int presses = 0;
        testing::Handlers handlers;
        handlers.keyDown = [&](host::Integer, host::Integer) {
            ++presses;
            star->Top = (40 + 30 * presses) * kTwips;
            label->Caption = "Lives  x  " + std::to_string(presses);
        };
        rig.Start(
            [&](TestField& f) {
                label = &f.AddLabel(kLabel, "Lives  x  0", kBlack, kWhite);
                star = &f.AddShape(kStar, kBlack, kWhite, true, true, host::Shape::Kind::Square);
            },
            std::move(handlers));
        QWidget* window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->devicePixelRatioF(), 1.0);
        QString why;
        QVERIFY2(ShowsTheField(window, *rig.host.LoadedField(), &why), qPrintable(why));

        for (const qreal ratio : moves) {
            // Moved as a player moves it: onto the other screen.
            QScreen* target = ScreenAt(ratio);
            window->move(target->geometry().topLeft() + QPoint(40, 40));
            QTRY_COMPARE(window->screen(), target);
            QTRY_COMPARE(window->devicePixelRatioF(), ratio);
            QCoreApplication::processEvents();
            QTest::keyClick(window, Qt::Key_Space);
            QCoreApplication::processEvents();
            QVERIFY2(ShowsTheField(window, *rig.host.LoadedField(), &why), qPrintable(why));
        }
    }
};

// The platform's screens are read once, as the application starts: the
// file that describes them is written first, in a folder of the test's own
// (a path with a colon in it would end the platform's option).
int main(int argc, char** argv) {
    QTemporaryDir folder;
    if (!folder.isValid() || folder.path().contains(QChar(':'))) {
        fprintf(stderr, "no folder for the screens' description\n");
        return 1;
    }
    const QString config = folder.filePath(QStringLiteral("two_scales.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kTwoScales) != qint64(sizeof kTwoScales - 1)) {
        fprintf(stderr, "could not write %s\n", qPrintable(config));
        return 1;
    }
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCREEN_SCALE_FACTORS", "one=1;two=2");
    QApplication app(argc, argv);
    ScreenChangeTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_change.moc"
