// SPDX-License-Identifier: MIT
// Every box is wide enough for the window manager to write its title out
// whole: read off the screen, the box's title takes as many columns as the
// same title does on the field's own frame, where there is room to spare.
// Under openbox, and under icewm.
#include <QtTest>

#include "harness/x11/title_bar.h"
#include "harness/x11/x11_desk.h"

using namespace harness;

Q_DECLARE_METATYPE(harness::X11Desk*)

class BoxTitleTest : public QObject {
    Q_OBJECT

    X11Desk openbox_;
    X11Desk icewm_{QSize(1280, 1024), QStringLiteral("icewm")};
    Pictures pictures_;

    // The title's columns on window w's frame, from a fresh shot.
    static std::optional<InkRun> TitleOn(const X11Desk& session, const DeskWindow& w, const QString& name,
                                         QString* why) {
        QString error;
        const QImage screen = session.Screenshot(&error);
        if (screen.isNull()) {
            *why = error;
            return std::nullopt;
        }
        const TitleBar bar = ReadTitleBar(screen, w);
        *why = bar.describe() + QStringLiteral("; see ") +
               SaveForLater(screen.copy(w.outer().adjusted(-4, -4, 4, 4)), name);
        return bar.problem.isEmpty() ? bar.Title() : std::nullopt;
    }

private slots:
    void initTestCase() {
        const Setup openbox = StartDesk(openbox_, &pictures_, {QStringLiteral("icewm")});
        if (!openbox.skip.isEmpty()) QSKIP(qPrintable(openbox.skip));
        if (!openbox.failure.isEmpty()) QFAIL(qPrintable(openbox.failure));
        const Setup icewm = StartDesk(icewm_);
        if (!icewm.skip.isEmpty()) QSKIP(qPrintable(icewm.skip));
        if (!icewm.failure.isEmpty()) QFAIL(qPrintable(icewm.failure));
    }

    // Each test's game ends with it.
    void cleanup() {
        openbox_.StopGame();
        icewm_.StopGame();
    }

    void titleShowsWholeOnTheBoxesOfALostRound_data() {
        QTest::addColumn<X11Desk*>("desk");
        QTest::newRow("openbox") << &openbox_;
        QTest::newRow("icewm") << &icewm_;
    }

    // The narrowest boxes come after a lost round: "You lost.  Play
    // again?" and then, on the last life, "You lost all your lives.".
    void titleShowsWholeOnTheBoxesOfALostRound() {
        QFETCH(X11Desk*, desk);
        const QString wm = desk->WindowManager();
        StartedOnDesk g;
        QString error, why;
        QVERIFY2(StartGame(*desk, pictures_, &g, &error), qPrintable(error));
        const std::optional<InkRun> whole = TitleOn(*desk, g.field, QStringLiteral("box-title-%1-field").arg(wm), &why);
        QVERIFY2(whole, qPrintable(QStringLiteral("no title on the field's frame: ") + why));
        QVERIFY2(whole->width >= 40,
                 qPrintable(QStringLiteral("the field's title is only %1 columns: ").arg(whole->width) + why));

        RoundOnDesk r;
        DeskWindow field = g.field;
        QVERIFY2(LoseRound(*desk, pictures_, &field, &r, &error), qPrintable(error));
        // Then every box until the next round: the lost round's question,
        // the lost lives, the level's question.
        std::optional<DeskWindow> box = r.box;
        int checked = 0;
        while (box) {
            QVERIFY2(++checked <= 4, "more boxes than a lost round asks");
            QCOMPARE(box->title, QStringLiteral("Tumblewick!"));
            const QString name = QStringLiteral("box-title-%1-%2").arg(wm).arg(checked);
            std::optional<InkRun> title;
            // The frame may be drawn a moment after the box is mapped.
            WaitFor(
                [&] {
                    title = TitleOn(*desk, *box, name, &why);
                    return title && std::abs(title->width - whole->width) <= 2;
                },
                3000, 100);
            QVERIFY2(title, qPrintable(QStringLiteral("no title on the frame of ") + box->describe() +
                                       QStringLiteral(": ") + why));
            // A shortened title ("Tum...ick!") is narrower by several letters.
            QVERIFY2(std::abs(title->width - whole->width) <= 2,
                     qPrintable(QStringLiteral("the title of %1 takes %2 columns, on the field %3: %4")
                                    .arg(box->describe())
                                    .arg(title->width)
                                    .arg(whole->width)
                                    .arg(why)));
            const quint64 answered = box->id;
            QVERIFY2(Answer(*desk, *box, QStringLiteral("Return"), &error), qPrintable(error));
            box.reset();
            bool fieldBack = false;
            QVERIFY2(WaitFor(
                         [&] {
                             const GameWindows now = desk->Look();
                             for (const DeskWindow& b : now.boxes)
                                 if (b.id != answered) box = b;
                             fieldBack = now.field && now.boxes.isEmpty();
                             return box || fieldBack || !desk->Running();
                         },
                         10000),
                     "neither another box nor the next round came");
            QVERIFY2(desk->Running(), "the game ended after a lost round was answered Yes");
        }
        // The loss, the lives and the level: all three were read.
        QCOMPARE(checked, 3);
    }
};

QTEST_GUILESS_MAIN(BoxTitleTest)
#include "test_box_title.moc"
