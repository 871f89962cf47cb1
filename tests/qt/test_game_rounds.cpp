// SPDX-License-Identifier: MIT
// Whole rounds in real time on the Qt backend: real key events steer the man,
// the boxes are answered as a player would, and the screen is read while
// they wait.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

#include "box_answerer.h"
#include "field/game.h"
#include "host/qt/backend/qt_backend.h"
#include "screen_grab.h"
#include "tumblewick/picture_names.h"

using tumblewick::Form1;

namespace {

using testing::Player;
using testing::SeenBox;

// Plays the game against the clock through a Player: its watchField callback steers with key
// clicks once the bins are out, and its answer callback picks the button for a waiting box. What
// can only be seen behind a box is grabbed inside the answer callback and left in local variables.
// The test bodies wait for those with the event loop running and check them afterwards, so a wrong
// picture does not stop the game halfway through a round.
struct Game : tumblewick::Game<host::qt::QtBackend> {
    Game() { Start(); }
    const tumblewick::Form1Controls* field() const {
        // With no field loaded this stays null, which watchField tests before it reads a control.
        return static_cast<const tumblewick::Form1Controls*>(host.LoadedField());
    }
    QWidget* window() const { return backend.FieldWindow(); }
    QImage screen() const { return testing::OnScreen(window()); }
    QImage picture(const char* name) { return host.DesignPicture(name).native->image; }
};

// The comparison is exact, so `left` has to be the very value in the lane table; whatever matches
// neither of the first two counts as lane 2.
int LaneOf(float left) {
    const auto& lanes = tumblewick::Form1::LaneLeft;
    return left == lanes[0] ? 0 : left == lanes[1] ? 1 : 2;
}

// Steers with real arrow keys from the middle lane to `lane`.
void SteerTo(Game& g, int lane) {
    // One click moves him one lane, so this is right only while he still stands in the middle; for
    // lane 1 no key is sent.
    if (lane == 0) QTest::keyClick(g.window(), Qt::Key_Left);
    if (lane == 2) QTest::keyClick(g.window(), Qt::Key_Right);
}

// Compares `rows` rows of the picture, from `firstRow` down, with the screen, the picture's top
// left corner lying at `at`. Pixels must be equal to the bit, alpha included. The rows must lie
// inside both images, and zero rows count as a match.
bool Shows(const QImage& screen, const QImage& picture, QPoint at, int firstRow, int rows) {
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (screen.pixel(at.x() + x, at.y() + y) != picture.pixel(x, y)) return false;
    return true;
}

}  // namespace

class GameRounds : public QObject {
    Q_OBJECT
private slots:
    void aRoundWonThenARoundLost() {
        Game g;
        Player player;
        const QImage man = g.picture(tumblewick::pictures::man);
        const QImage openBin = g.picture(tumblewick::pictures::open_bin);
        bool wantWin = true, steered = false;
        bool manOverTheRim = false, manSunk = false;
        int roundsSeen = 0;

        player.watchField = [&] {
            const auto* f = g.field();
            // The bins tell where to go, so nothing is sent until they show. `steered` limits it
            // to one move a round, however often this runs.
            if (!f || !f->Visible || steered || !f->imgTrash1.Visible) return;
            const int open = LaneOf(f->imgTrash1.Left);
            // To lose, he goes one lane past the open bin, wrapping round: open lane 1 sends him
            // to lane 2, open lane 2 to lane 0.
            SteerTo(g, wantWin ? open : (open + 1) % 3);
            steered = true;
        };
        player.answer = [&](const SeenBox& box, QMessageBox&) {
            if (box.text == "Congatulations!  You win!") {
                // Landed over the open bin: his box covers its rim and two rows more.
                const QImage screen = g.screen();
                const QPoint binAt(qRound(g.field()->imgTrash1.Left / 15), 400);
                // The man is 110 rows high and his top is at 400 - 104 = 296, so his rows 104 to
                // 109 lie on screen rows 400 to 405. The bin is compared from its row 6 on, at
                // screen row 406, where he no longer hides it.
                manOverTheRim =
                    Shows(screen, man, binAt - QPoint(0, 104), 104, 6) && Shows(screen, openBin, binAt, 6, 49);
                return QMessageBox::Ok;
            }
            if (box.text == "You lost.  Play again?") {
                // Sunk 500 twips below the landing line, showing the other picture.
                const auto* f = g.field();
                const QImage dancing2(QCoreApplication::applicationDirPath() + "/../share/tumblewick/" +
                                      tumblewick::pictures::dancing2);
                // Shows compares alpha too, and in RGB32 a pixel always reads as opaque.
                const QImage shown = dancing2.convertToFormat(QImage::Format_RGB32);
                // 4940 twips are 329.3 pixels, hence row 329. The null test matters: a picture
                // that failed to load has no rows, and Shows would call that a match.
                manSunk = f->imgBarrel.Top == 4940 && !shown.isNull() &&
                          Shows(g.screen(), shown, QPoint(qRound(f->imgBarrel.Left / 15), 329), 0, shown.height());
                return QMessageBox::Yes;
            }
            if (box.text.startsWith("Level ")) {
                // This box comes after the win and again after the loss. Clearing `steered` lets
                // the next round be steered, and from the first one on the rounds are played to
                // lose.
                ++roundsSeen;
                wantWin = false;
                steered = false;
                return QMessageBox::Yes;
            }
            // A box whose text fits none of the above is still answered, so the game goes on; its
            // flag stays false and the checks below fail.
            return QMessageBox::Ok;
        };

        // The second "Level" box follows the loss, so by then both screen checks have been made.
        QTRY_VERIFY_WITH_TIMEOUT(roundsSeen == 2, 20'000);
        QVERIFY(manOverTheRim);
        QVERIFY(manSunk);
        QCOMPARE(player.boxes.size(), size_t(4));
        QCOMPARE(player.boxes[0].title, QStringLiteral("Tumblewick"));
        QCOMPARE(player.boxes[1].text, QStringLiteral("Level 2.  Ready?"));
        QCOMPARE(player.boxes[1].title, QStringLiteral("Tumblewick!"));
        QCOMPARE(player.boxes[2].title, QStringLiteral("Tumblewick!"));
        // Level 2 again: a lost round does not raise the level.
        QCOMPARE(player.boxes[3].text, QStringLiteral("Level 2.  Ready?"));

        // The next round: on screen again, the man back at the top in his new
        // picture, the bins hidden, one life gone.
        QTRY_VERIFY(g.window() && g.window()->isVisible());
        // The count rises before the Yes is handed back, so the field is fetched only now that its
        // window is up.
        const auto& f = *g.field();
        QCOMPARE(g.program.module1().Level, 2);
        QCOMPARE(g.program.module1().Lives, 1);
        QCOMPARE(f.imgBarrel.Top, Form1::ManStartTop);
        QVERIFY(QString::fromStdString(f.imgBarrel.Picture().source)
                    .endsWith(QStringLiteral("/") + tumblewick::pictures::dancing));
        QVERIFY(!f.imgTrash1.Visible);
        QCOMPARE(f.lblLives.Caption, std::string("Lives  x  1"));
    }

    void thePauseCoversTheFieldButNotTheMan() {
        Game g;
        Player player;
        const QImage man = g.picture(tumblewick::pictures::man);
        bool looked = false;
        QImage during;
        player.answer = [&](const SeenBox& box, QMessageBox&) {
            if (box.text == "Paused.  Click ''OK'' to continue.") {
                // Grabbed while the box waits, since the cover goes once it is answered.
                during = g.screen();
                looked = true;
            }
            return QMessageBox::Ok;
        };
        QTest::qWait(300);  // let the stars move off the top row
        QTest::keyClick(g.window(), Qt::Key_P);
        QTRY_VERIFY(looked);
        QCOMPARE(player.boxes.front().title, QStringLiteral("Tumblewick!"));

        const QRgb pink = qRgb(255, 192, 192), black = qRgb(0, 0, 0);
        // He is never steered here, so he stands in the middle lane: 1822 / 15 and 840 / 15 twips
        // give (121, 56).
        const QRect manBox(121, 56, 69, 110);
        for (int y = 0; y < 475; ++y)
            for (int x = 0; x < 312; ++x) {
                const QPoint p(x, y);
                const bool edge = x == 0 || y == 0 || x == 311 || y == 474;
                QRgb expected = edge ? pink : black;
                // Comes after the cover's colours and replaces them, as he stands in front.
                if (manBox.contains(p)) expected = man.pixel(p - manBox.topLeft());
                if (during.pixel(p) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) under the pause cover").arg(x).arg(y)));
            }

        // After OK the cover is gone and the stars show again.
        QTRY_VERIFY(!g.field()->shpPause.Visible);
        // The control's flag changes before the screen does; the wait leaves time for the
        // painting.
        QTest::qWait(150);
        const QImage after = g.screen();
        int white = 0;
        for (int y = 0; y < 475; ++y)
            for (int x = 0; x < 312; ++x)
                if (!manBox.contains(QPoint(x, y)) && after.pixel(x, y) == qRgb(255, 255, 255)) ++white;
        // 49 pixels are the white middle of one 9 x 9 star inside its ring. The man's box is left
        // out of the count so that white in his picture cannot pass for a star.
        QVERIFY(white >= 7 * 7);
    }
};

QTEST_MAIN(GameRounds)
#include "test_game_rounds.moc"
