// SPDX-License-Identifier: MIT
// The game's own field as the Qt backend puts it on screen right after
// start-up.
#include <QApplication>
#include <QImage>
#include <QtTest>
#include <variant>

#include "colour_check.h"
#include "field/game.h"
#include "host/qt/backend/qt_backend.h"
#include "host/qt/widgets/geometry.h"
#include "tumblewick/picture_names.h"

using testing::OnlyColours;

class GameFieldTest : public QObject {
    Q_OBJECT
private slots:
    void theFieldAfterStartUp() {
        tumblewick::Game<host::qt::QtBackend> game;
        host::qt::QtBackend& backend = game.backend;
        host::FormsHost& host = game.host;
        game.Start();
        QVERIFY(!host.Ended());
        QWidget* window = backend.FieldWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tumblewick!"));
        QCOMPARE(window->size(), QSize(312, 475));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        // Centred on the screen the backend reported.
        const host::Form& field = *host.LoadedField();
        QCOMPARE(window->pos(), QPoint(host::qt::ToPixels(field.Left), host::qt::ToPixels(field.Top)));

        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The man, centred over the middle lane at 1822 twips, 840 down.
        const host::Picture man = host.DesignPicture(tumblewick::pictures::man);
        const QImage& manImage = man.native->image;
        const QPoint manAt(121, 56);
        for (int y = 0; y < manImage.height(); ++y)
            for (int x = 0; x < manImage.width(); ++x)
                if (shown.pixel(manAt + QPoint(x, y)) != manImage.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("man's pixel (%1,%2) is not on screen").arg(x).arg(y)));

        // The star row along the top: each a black ring round a white
        // middle, standing out against the black field.
        int stars = 0;
        for (const host::Form::Painted& painted : field.PaintOrder()) {
            const auto* const* shape = std::get_if<const host::Shape*>(&painted);
            if (!shape || (*shape)->ShapeKind != host::Shape::Kind::Square) continue;
            ++stars;
            const QRect box = host::qt::BoxOf(**shape);
            QCOMPARE(box.top(), 0);
            QCOMPARE(box.size(), QSize(9, 9));
            int whiteInside = 0;
            QVERIFY(OnlyColours(shown, box.adjusted(1, 1, -1, -1), {qRgb(0, 0, 0), qRgb(255, 255, 255)}, &whiteInside));
            QCOMPARE(whiteInside, 7 * 7);
            int whiteOnTheRing = 0;
            QVERIFY(OnlyColours(shown, QRect(box.left(), box.bottom(), 9, 1), {qRgb(0, 0, 0), qRgb(255, 255, 255)},
                                &whiteOnTheRing));
            QCOMPARE(whiteOnTheRing, 0);
        }
        QCOMPARE(stars, tumblewick::kStarCount);

        // The lives label: a black box with white writing.
        int white = 0;
        QVERIFY(OnlyColours(shown, QRect(216, 16, 81, 17), {qRgb(0, 0, 0), qRgb(255, 255, 255)}, &white));
        QVERIFY(white > 10);
    }
};

QTEST_MAIN(GameFieldTest)
#include "test_game_field.moc"
