// SPDX-License-Identifier: MIT
// The boxes as the screen shows them: words and plain buttons, no green or
// red picture on any button; and a question that waits for its answer,
// whatever else the player presses.
#include <QtTest>

#include "harness/fixture.h"

using namespace x11test;

class BoxesTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;

    // The pixels of the box's face with a green or red cast: the desktop
    // theme's pictures for OK, Yes and No are muted, but the box's words and
    // frames are pure greys and its focus marks blue.
    static QString ColouredPixels(const QImage& face) {
        int green = 0, red = 0;
        QString first;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QRgb c = face.pixel(x, y);
                const bool isGreen = qGreen(c) - std::max(qRed(c), qBlue(c)) >= 12;
                const bool isRed = qRed(c) - std::max(qGreen(c), qBlue(c)) >= 12;
                green += isGreen;
                red += isRed;
                if ((isGreen || isRed) && first.isEmpty())
                    first = QStringLiteral(" first (%1,%2,%3) at (%4,%5)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(x).arg(y);
            }
        if (green + red == 0) return {};
        return QStringLiteral("%1 green and %2 red pixels;").arg(green).arg(red) + first;
    }

    // Waits until the box is drawn, then reads its face off the screen.
    bool PlainButtons(const WindowInfo& box, const QString& which, QString* why) const {
        if (!WaitFor([&] { return BoxDrawn(session_, box, why); }, 3000)) return false;
        const QImage screen = session_.Screenshot(why);
        if (screen.isNull()) return false;
        const QImage face = FieldOf(screen, box);
        const QString saved = SaveForLater(face, QStringLiteral("box-") + which);
        const QString coloured = ColouredPixels(face);
        if (coloured.isEmpty()) return true;
        *why = which + QStringLiteral(": ") + coloured + QStringLiteral(" - see ") + saved;
        return false;
    }

    static bool StillUp(const Game& game, quint64 box) {
        for (const WindowInfo& b : game.Look().boxes)
            if (b.id == box) return true;
        return false;
    }

private slots:
    void initTestCase() { X11_START_SESSION(session_, pictures_); }

    void plainButtonsAndAQuestionThatWaitsForItsAnswer() {
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error), qPrintable(error));
        Game& game = *g.game;

        // An OK box: the pause.
        QVERIFY2(session_.PressKeys(g.field.id, {QStringLiteral("p")}, &error), qPrintable(error));
        const auto pause = game.WaitForBox(5000, &error);
        QVERIFY2(pause, qPrintable(error));
        QVERIFY2(PlainButtons(*pause, QStringLiteral("pause"), &error), qPrintable(error));
        QVERIFY2(game.Answer(*pause, QStringLiteral("Return"), &error), qPrintable(error));
        auto field = game.WaitForField(5000, &error);
        QVERIFY2(field, qPrintable(error));

        // A Yes/No box: the question after a lost round.
        RoundReport r;
        QVERIFY2(LoseRound(game, pictures_, &*field, &r, &error), qPrintable(error));
        QCOMPARE(r.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(r.boxHasKeyboard, "the question did not get the keyboard");
        QVERIFY2(PlainButtons(r.box, QStringLiteral("play-again"), &error), qPrintable(error));

        // Escape, and the window manager's close, leave it waiting.
        for (const QString& key : {QStringLiteral("Escape"), QStringLiteral("alt+F4")}) {
            QVERIFY2(session_.PressKeys(r.box.id, {key}, &error), qPrintable(error));
            const bool gone = WaitFor([&] { return !StillUp(game, r.box.id); }, 1500);
            QVERIFY2(!gone, qPrintable(key + QStringLiteral(" answered \"You lost.  Play again?\"")));
            QVERIFY2(game.Running(), qPrintable(QStringLiteral("the game ended after ") + key));
        }

        // Yes goes on: the last life is gone, the level question follows, and
        // then the next round.
        QVERIFY2(game.Answer(r.box, QStringLiteral("y"), &error), qPrintable(error));
        const auto noLives = game.WaitForBox(10000, &error, r.box.id);
        QVERIFY2(noLives, qPrintable(error));
        QVERIFY2(PlainButtons(*noLives, QStringLiteral("no-lives"), &error), qPrintable(error));
        QVERIFY2(game.Answer(*noLives, QStringLiteral("Return"), &error), qPrintable(error));
        const auto level = game.WaitForBox(10000, &error, noLives->id);
        QVERIFY2(level, qPrintable(error));
        QVERIFY2(PlainButtons(*level, QStringLiteral("level"), &error), qPrintable(error));
        QVERIFY2(game.Answer(*level, QStringLiteral("Return"), &error), qPrintable(error));
        field = game.WaitForField(10000, &error);
        QVERIFY2(field, qPrintable(QStringLiteral("no next round after Yes: ") + error));
        FieldShot next;
        QVERIFY2(WaitForShot(session_, *field,
                             [&](const FieldShot& s) { return ManAtStart(s, pictures_, QStringLiteral("dancing"), nullptr); },
                             5000, &next, &error),
                 qPrintable(QStringLiteral("the next round did not start: ") + error));
    }
};

QTEST_GUILESS_MAIN(BoxesTest)
#include "test_boxes.moc"
