// SPDX-License-Identifier: MIT
// The game's message boxes: what they say and offer, how the player
// answers them, and what stands behind them while they wait.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "box_answerer.h"
#include "screen_grab.h"
#include "test_field.h"

using testing::Look;
using testing::Rig;
using testing::SeenBox;
using testing::TestField;
using testing::WhenBoxWaits;

namespace {

enum class Reply { Enter, Return, Escape, CloseBox, ClickYes, ClickNo };

void Give(QMessageBox& box, Reply reply) {
    switch (reply) {
    case Reply::Enter: QTest::keyClick(&box, Qt::Key_Enter); break;
    case Reply::Return: QTest::keyClick(&box, Qt::Key_Return); break;
    case Reply::Escape: QTest::keyClick(&box, Qt::Key_Escape); break;
    case Reply::CloseBox: box.close(); break;
    case Reply::ClickYes: QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); break;
    case Reply::ClickNo: QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Reply)

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void whatTheBoxSaysAndOffers_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::StandardButtons>("offered");
        QTest::addColumn<QMessageBox::StandardButton>("byDefault");
        QTest::newRow("OK only") << host::kOkOnly << "You have 2 lives left" << "Tumblewick!"
                                 << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
        QTest::newRow("Yes or No") << host::kYesNo << "Play again?" << "Game over"
                                   << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
        QTest::newRow("a question icon asked for, none drawn") << (host::kYesNo | 32) << "Sure?" << "Quit"
                                   << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
        QTest::newRow("markup is shown as typed") << host::kOkOnly << "<b>5 < 6</b>" << "" 
                                 << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
    }
    void whatTheBoxSaysAndOffers() {
        QFETCH(int, buttons);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QMessageBox::StandardButtons, offered);
        QFETCH(QMessageBox::StandardButton, byDefault);
        Rig rig;
        rig.Start(nullptr);
        SeenBox seen;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            seen = Look(box);
            box.reject();
        });
        rig.backend.ShowMessageBox({text.toStdString(), buttons, title.toStdString()});
        QVERIFY(watch->seen);
        QVERIFY(!watch->rescued);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.buttons, offered);
        QCOMPARE(seen.defaultButton, byDefault);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(seen.iconPixmapEmpty);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
    }

    void linesBreakWhereTheGameBreaksThem() {
        Rig rig;
        QString text;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            text = box.text();
            box.accept();
        });
        rig.backend.ShowMessageBox({"Round over\r\nScore 3", host::kOkOnly, "Tumblewick!"});
        QVERIFY(watch->seen);
        QCOMPARE(text, QStringLiteral("Round over\nScore 3"));
    }

    void howThePlayerAnswers_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK: Enter") << host::kOkOnly << Reply::Enter << host::kAnswerOk;
        QTest::newRow("OK: Escape") << host::kOkOnly << Reply::Escape << host::kAnswerOk;
        QTest::newRow("OK: closed") << host::kOkOnly << Reply::CloseBox << host::kAnswerOk;
        QTest::newRow("Yes/No: Enter takes Yes") << host::kYesNo << Reply::Enter << host::kAnswerYes;
        QTest::newRow("Yes/No: Return takes Yes") << host::kYesNo << Reply::Return << host::kAnswerYes;
        QTest::newRow("Yes/No: Escape is No") << host::kYesNo << Reply::Escape << host::kAnswerNo;
        QTest::newRow("Yes/No: closed is No") << host::kYesNo << Reply::CloseBox << host::kAnswerNo;
        QTest::newRow("Yes/No: Yes clicked") << host::kYesNo << Reply::ClickYes << host::kAnswerYes;
        QTest::newRow("Yes/No: No clicked") << host::kYesNo << Reply::ClickNo << host::kAnswerNo;
    }
    void howThePlayerAnswers() {
        QFETCH(int, buttons);
        QFETCH(Reply, reply);
        QFETCH(int, answer);
        Rig rig;
        rig.Start(nullptr);
        auto watch = WhenBoxWaits([&](QMessageBox& box) { Give(box, reply); });
        const int got = rig.backend.ShowMessageBox({"Play again?", buttons, "Tumblewick!"});
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the reply did not close the box");
        QCOMPARE(got, answer);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void standsInFrontOfAVisibleFieldOnly_data() {
        QTest::addColumn<bool>("fieldShown");
        QTest::newRow("field on screen: the box belongs to it") << true;
        QTest::newRow("field still loading: a box of its own") << false;
    }
    void standsInFrontOfAVisibleFieldOnly() {
        QFETCH(bool, fieldShown);
        Rig rig;
        SeenBox seen;
        QWidget* windowBehind = nullptr;
        host::ProgramDescription program;
        auto ask = [&] {
            windowBehind = rig.Window();
            rig.host.MsgBox("Ready?", host::kOkOnly, "Tumblewick!");
        };
        if (fieldShown)
            program.keyDown = [&](host::Integer, host::Integer) { ask(); };
        else
            program.load = ask;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            seen = Look(box);
            box.accept();
        });
        rig.Start(nullptr, std::move(program));
        if (fieldShown) QTest::keyClick(rig.Window(), Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY(windowBehind);
        QCOMPARE(seen.parent, fieldShown ? windowBehind : nullptr);
        // In front of the black field the box still wears the desktop's colours,
        // so its words can be read.
        QCOMPARE(seen.background, QApplication::palette().color(QPalette::Window));
        QVERIFY(seen.background != seen.textColour);
    }

    void theBoxShowsTheFieldAsTheHandlerLeftIt() {
        Rig rig;
        host::Shape* shape = nullptr;
        host::ProgramDescription program;
        program.keyDown = [&](host::Integer, host::Integer) {
            shape->FillColor = 0x000000FF;
            rig.host.MsgBox("Paused", host::kOkOnly, "Tumblewick!");
        };
        rig.Start([&](TestField& f) { shape = &f.AddShape(QRect(60, 80, 20, 20), 0, 0x00FF0000, true); },
                  std::move(program));
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window()));
        QTRY_COMPARE(testing::OnScreen(rig.Window()).pixel(70, 90), qRgb(0, 0, 255));
        QRgb behindTheBox = 0;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            behindTheBox = testing::OnScreen(rig.Window()).pixel(70, 90);
            box.accept();
        });
        QTest::keyClick(rig.Window(), Qt::Key_Space);
        QVERIFY(watch->seen);
        QCOMPARE(behindTheBox, qRgb(255, 0, 0));
    }

    void closingTheFieldTakesTheBoxDown() {
        Rig rig;
        bool afterTheBox = false;
        host::ProgramDescription program;
        program.keyDown = [&](host::Integer, host::Integer) {
            rig.host.MsgBox("Play again?", host::kYesNo, "Tumblewick!");
            afterTheBox = true;
        };
        rig.Start(nullptr, std::move(program));
        QPointer<QWidget> window = rig.Window();
        auto watch = WhenBoxWaits([&](QMessageBox&) { window->close(); });
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the box outlived the field's window");
        QVERIFY(!afterTheBox);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(rig.host.Ended());
        QCOMPARE(rig.host.ExitStatus(), 0);
        QVERIFY(!rig.Window());
        QVERIFY(!window || !window->isVisible());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_boxes.moc"
