// SPDX-License-Identifier: MIT
// The game paused in the middle of the drop, as the Qt backend shows it
// while the pause box waits: the bins are out, but the cover hides them
// and only the man stands in front of it.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "box_answerer.h"
#include "field/game.h"
#include "host/qt/backend/qt_backend.h"
#include "host/qt/widgets/geometry.h"
#include "screen_grab.h"
#include "tumblewick/picture_names.h"

namespace {

constexpr QRgb kLightPink = qRgb(255, 192, 192);
constexpr QRgb kBlack = qRgb(0, 0, 0);

struct Game : tumblewick::Game<host::qt::QtBackend> {
    Game() { Start(); }
    const tumblewick::Form1Controls* field() const {
        return static_cast<const tumblewick::Form1Controls*>(host.LoadedField());
    }
};

// What of the screen is not the cover with the man in front: the first few
// wrong pixels.
QStringList CoverFaults(const QImage& shown, const QImage& man, QPoint manAt) {
    QStringList faults;
    const QRect manBox(manAt, man.size());
    for (int y = 0; y < shown.height() && faults.size() < 5; ++y)
        for (int x = 0; x < shown.width() && faults.size() < 5; ++x) {
            const bool edge = x == 0 || y == 0 || x == shown.width() - 1 || y == shown.height() - 1;
            const QRgb want = manBox.contains(x, y) ? man.pixel(x - manAt.x(), y - manAt.y())
                              : edge                ? kLightPink
                                                    : kBlack;
            const QRgb got = shown.pixel(x, y) | 0xff000000u;
            if (got != want)
                faults << QStringLiteral("(%1,%2,%3) at (%4,%5)")
                              .arg(qRed(got))
                              .arg(qGreen(got))
                              .arg(qBlue(got))
                              .arg(x)
                              .arg(y);
        }
    return faults;
}

}  // namespace

class GamePauseTest : public QObject {
    Q_OBJECT
private slots:
    void aPauseDuringTheDropShowsNoBinBehindTheCover() {
        Game g;
        QWidget* window = g.backend.FieldWindow();
        QVERIFY(window);
        const QImage man = g.host.DesignPicture(tumblewick::pictures::man).native->image;

        bool binsOut = false;
        QStringList faults;
        auto lookAtTheCover = [&](QMessageBox& pause) {
            const auto* f = g.field();
            binsOut = f && f->imgTrash1.Visible && f->imgTrash2.Visible && f->imgTrash3.Visible;
            const QPoint manAt = f ? host::qt::BoxOf(f->imgBarrel).topLeft() : QPoint();
            // The screen may lag the model by a frame: look until it shows the
            // cover, for a while.
            QElapsedTimer since;
            since.start();
            do {
                faults = CoverFaults(testing::OnScreen(window), man, manAt);
                if (faults.isEmpty()) break;
                QTest::qWait(10);
            } while (since.elapsed() < 2000);
            pause.accept();
        };

        // Press p on the first look that finds the man on his way down.
        std::shared_ptr<testing::BoxWatch> box;
        float manTopAtPause = 0;
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const auto* f = g.field();
            if (box || !f || !f->imgTrash1.Visible || !f->tmrEnd.Enabled) return;
            if (f->imgBarrel.Top == 840) return;  // the drop has not moved him yet
            manTopAtPause = f->imgBarrel.Top;
            box = testing::WhenBoxWaits(lookAtTheCover, 0, 8000);
            QTest::keyClick(window, Qt::Key_P);
        });
        watch.start();
        QTRY_VERIFY_WITH_TIMEOUT(box, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(box->seen, 5000);
        QVERIFY2(!box->rescued, "the pause box was left waiting");
        QVERIFY2(manTopAtPause > 840 && manTopAtPause < 4440,
                 qPrintable(QStringLiteral("paused with the man at %1").arg(manTopAtPause)));
        QVERIFY2(binsOut, "the bins were not out when the pause came");
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("not the cover: ") + faults.join(QStringLiteral(", "))));
        QVERIFY(!g.host.Ended());
    }
};

QTEST_MAIN(GamePauseTest)
#include "test_game_pause.moc"
