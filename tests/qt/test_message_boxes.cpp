// SPDX-License-Identifier: MIT
// The game's message boxes: what they say and offer, how the player
// answers them, and what stands behind them while they wait.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QtTest>

#include "box_answerer.h"
#include "screen_grab.h"
#include "test_field.h"

using testing::Look;
using testing::Rig;
using testing::SeenBox;
using testing::TestField;
using testing::WaitingBox;
using testing::WhenBoxWaits;

namespace {

constexpr host::BoxAnswer kStillWaiting{-1};

enum class Reply {
    Enter,
    Return,
    Space,
    TabThenSpace,
    KeyY,
    KeyN,
    AltY,
    AltN,
    Escape,
    CloseBox,
    CloseBoxWindow,
    ClickYes,
    ClickNo,
    LeftThenReturn,
    RightThenReturn,
    UpThenReturn,
    DownThenReturn,
    RightRepeatingThenReturn,
    NHeldFromBefore,
    ReturnHeldFromBefore,
    EscapeHeldFromBefore,
    ReturnHeldUnmarked,
    AltNHeldFromBefore,
    NThenReturn,
    NThenSpace,
    AltNThenReturn,
    YThenN
};

// A key the player pressed before the box came and still holds: the box
// sees only its repeats and then its release.
// (Once a key has answered the box, nothing has the focus.)
void SendToFocus(QKeyEvent&& key) {
    if (QWidget* focus = QApplication::focusWidget()) QCoreApplication::sendEvent(focus, &key);
}

void Repeats(Qt::Key key, int times) {
    for (int i = 0; i < times; ++i)
        for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress})
            SendToFocus(QKeyEvent(type, key, Qt::NoModifier, QString(), true));
}

void Released(Qt::Key key) { SendToFocus(QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier)); }

// The same key's repeats as an X server sends them, a release and a press
// at one moment, but as Qt hands them on when other events came between
// the two: not marked as repeats.
void UnmarkedRepeats(Qt::Key key, int times) {
    quint64 at = 1000;
    for (int i = 0; i < times; ++i, at += 40)
        for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent repeat(type, key, Qt::NoModifier);
            repeat.setTimestamp(at);
            SendToFocus(std::move(repeat));
        }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    release.setTimestamp(at + 7);
    SendToFocus(std::move(release));
}

void ArrowThenReturn(Qt::Key arrow) {
    QTest::keyClick(QApplication::focusWidget(), arrow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Two keys typed at once, the second well within the 100 ms in which Qt's
// box would still be drawing the first one's button pressed. (Once a key
// has answered the box, nothing has the focus.)
void OneKeyThenAnother(QMessageBox& box, Qt::Key first, Qt::KeyboardModifiers firstHeld, Qt::Key second) {
    QTest::keyClick(QApplication::focusWidget(), first, firstHeld);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &box, second);
}

void Give(QMessageBox& box, Reply reply) {
    switch (reply) {
    case Reply::Enter: QTest::keyClick(&box, Qt::Key_Enter); break;
    case Reply::Return: QTest::keyClick(&box, Qt::Key_Return); break;
    // Keys go where a player's would: to the button that has the focus.
    case Reply::Space: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); break;
    case Reply::TabThenSpace:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case Reply::KeyY: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y); break;
    case Reply::KeyN: QTest::keyClick(QApplication::focusWidget(), Qt::Key_N); break;
    case Reply::AltY: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::AltModifier); break;
    case Reply::AltN: QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier); break;
    case Reply::Escape: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case Reply::CloseBox: box.close(); break;
    // Through the platform, as the desktop's close of the box comes.
    case Reply::CloseBoxWindow: box.windowHandle()->close(); break;
    case Reply::ClickYes: QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); break;
    case Reply::ClickNo: QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); break;
    case Reply::LeftThenReturn: ArrowThenReturn(Qt::Key_Left); break;
    case Reply::RightThenReturn: ArrowThenReturn(Qt::Key_Right); break;
    case Reply::UpThenReturn: ArrowThenReturn(Qt::Key_Up); break;
    case Reply::DownThenReturn: ArrowThenReturn(Qt::Key_Down); break;
    case Reply::RightRepeatingThenReturn:
        // Right held through the landing, let go, then Return.
        Repeats(Qt::Key_Right, 5);
        Released(Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Reply::NHeldFromBefore:
        Repeats(Qt::Key_N, 3);
        Released(Qt::Key_N);
        break;
    case Reply::ReturnHeldFromBefore:
        Repeats(Qt::Key_Return, 3);
        Released(Qt::Key_Return);
        break;
    case Reply::EscapeHeldFromBefore:
        Repeats(Qt::Key_Escape, 3);
        Released(Qt::Key_Escape);
        break;
    case Reply::ReturnHeldUnmarked: UnmarkedRepeats(Qt::Key_Return, 3); break;
    case Reply::AltNHeldFromBefore:
        // As a key comes from the desktop, its shortcut tried first.
        for (int i = 0; i < 3; ++i)
            QTest::simulateEvent(QApplication::focusWidget(), true, Qt::Key_N, Qt::AltModifier, QStringLiteral("n"),
                                 true);
        QTest::simulateEvent(QApplication::focusWidget(), false, Qt::Key_N, Qt::AltModifier, QStringLiteral("n"),
                             false);
        break;
    case Reply::NThenReturn: OneKeyThenAnother(box, Qt::Key_N, Qt::NoModifier, Qt::Key_Return); break;
    case Reply::NThenSpace: OneKeyThenAnother(box, Qt::Key_N, Qt::NoModifier, Qt::Key_Space); break;
    case Reply::AltNThenReturn: OneKeyThenAnother(box, Qt::Key_N, Qt::AltModifier, Qt::Key_Return); break;
    case Reply::YThenN: OneKeyThenAnother(box, Qt::Key_Y, Qt::NoModifier, Qt::Key_N); break;
    }
}

// A style that asks for pictures on dialog buttons, as the generic Linux
// desktop theme does (a green tick on OK, green and red dots on Yes and No).
class IconsOnButtons final : public QProxyStyle {
public:
    IconsOnButtons() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Any value but 0 tells QDialogButtonBox to give its standard buttons icons; other hints
        // keep Fusion's own answer, so nothing else about the look changes.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Who closes the field's window: the program (QWidget::close), or the
// desktop, whose close comes to the window through the platform.
enum class Closing { ByTheProgram, ByTheDesktop };

// Whether Qt told the window it watches that a modal window blocks it.
class BlockedSeen final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) seen = true;
        return false;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(Closing)

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void whatTheBoxSaysAndOffers_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::StandardButtons>("offered");
        QTest::addColumn<QMessageBox::StandardButton>("byDefault");
        QTest::newRow("OK only") << host::kOkOnly << "You have 2 lives left"
                                 << "Tumblewick!" << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
        QTest::newRow("Yes or No") << host::kYesNo << "Play again?"
                                   << "Game over" << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
        QTest::newRow("a question icon asked for, none drawn")
            << host::BoxButtons{host::kYesNo | 32} << "Sure?"
            << "Quit" << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes;
        QTest::newRow("markup is shown as typed")
            << host::kOkOnly << "<b>5 < 6</b>"
            << "" << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok;
    }
    void whatTheBoxSaysAndOffers() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QMessageBox::StandardButtons, offered);
        QFETCH(QMessageBox::StandardButton, byDefault);
        QApplication::setStyle(new IconsOnButtons);
        {
            // The style really would put pictures on them.
            QDialogButtonBox plain(QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No);
            for (QAbstractButton* button : plain.buttons()) QVERIFY(!button->icon().isNull());
        }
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
        QCOMPARE(seen.buttonsWithPictures, QStringList());
        // Nothing here hears the desktop's close of a window Qt blocks (as on
        // Wayland), so Qt is told of no modal box and the host holds the
        // field itself (BoxKeysTest::theFieldTakesNothingWhileABoxWaits).
        QCOMPARE(seen.modality, Qt::NonModal);
    }

    void linesBreakWhereTheGameBreaksThem() {
        Rig rig;
        QString text;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            text = box.text();
            box.accept();
        });
        // The CR LF pair has to arrive as one line feed: a CR left in the text would make the
        // comparison fail. No field is started here, so the box is shown without one.
        rig.backend.ShowMessageBox({"Round over\r\nScore 3", host::kOkOnly, "Tumblewick!"});
        QVERIFY(watch->seen);
        QCOMPARE(text, QStringLiteral("Round over\nScore 3"));
    }

    void howThePlayerAnswers_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<host::BoxAnswer>("answer");  // kStillWaiting: the reply left the box up
        QTest::newRow("OK: Enter") << host::kOkOnly << Reply::Enter << host::kAnswerOk;
        QTest::newRow("OK: Space") << host::kOkOnly << Reply::Space << host::kAnswerOk;
        QTest::newRow("OK: Escape") << host::kOkOnly << Reply::Escape << host::kAnswerOk;
        QTest::newRow("OK: closed") << host::kOkOnly << Reply::CloseBox << host::kAnswerOk;
        QTest::newRow("OK: closed by the desktop") << host::kOkOnly << Reply::CloseBoxWindow << host::kAnswerOk;
        QTest::newRow("Yes/No: Enter takes Yes") << host::kYesNo << Reply::Enter << host::kAnswerYes;
        QTest::newRow("Yes/No: Return takes Yes") << host::kYesNo << Reply::Return << host::kAnswerYes;
        QTest::newRow("Yes/No: Space takes Yes") << host::kYesNo << Reply::Space << host::kAnswerYes;
        QTest::newRow("Yes/No: Tab, Space takes No") << host::kYesNo << Reply::TabThenSpace << host::kAnswerNo;
        QTest::newRow("Yes/No: Y") << host::kYesNo << Reply::KeyY << host::kAnswerYes;
        QTest::newRow("Yes/No: N") << host::kYesNo << Reply::KeyN << host::kAnswerNo;
        QTest::newRow("Yes/No: Alt+Y") << host::kYesNo << Reply::AltY << host::kAnswerYes;
        QTest::newRow("Yes/No: Alt+N") << host::kYesNo << Reply::AltN << host::kAnswerNo;
        QTest::newRow("Yes/No: Yes clicked") << host::kYesNo << Reply::ClickYes << host::kAnswerYes;
        QTest::newRow("Yes/No: No clicked") << host::kYesNo << Reply::ClickNo << host::kAnswerNo;
        // Steering keys still coming as the question shows leave Yes the
        // button Enter presses.
        QTest::newRow("Yes/No: Left, Return takes Yes") << host::kYesNo << Reply::LeftThenReturn << host::kAnswerYes;
        QTest::newRow("Yes/No: Right, Return takes Yes") << host::kYesNo << Reply::RightThenReturn << host::kAnswerYes;
        QTest::newRow("Yes/No: Up, Return takes Yes") << host::kYesNo << Reply::UpThenReturn << host::kAnswerYes;
        QTest::newRow("Yes/No: Down, Return takes Yes") << host::kYesNo << Reply::DownThenReturn << host::kAnswerYes;
        QTest::newRow("Yes/No: Right repeating, Return takes Yes")
            << host::kYesNo << Reply::RightRepeatingThenReturn << host::kAnswerYes;
        QTest::newRow("Yes/No: N held from before does nothing")
            << host::kYesNo << Reply::NHeldFromBefore << kStillWaiting;
        QTest::newRow("Yes/No: Return held from before does nothing")
            << host::kYesNo << Reply::ReturnHeldFromBefore << kStillWaiting;
        // The box after a landing comes while Return may still be held from
        // the fall: its repeats must not close the box before it is seen.
        QTest::newRow("OK: Return held from before does nothing")
            << host::kOkOnly << Reply::ReturnHeldFromBefore << kStillWaiting;
        QTest::newRow("OK: Escape held from before does nothing")
            << host::kOkOnly << Reply::EscapeHeldFromBefore << kStillWaiting;
        QTest::newRow("OK: Return held from before, its repeats unmarked, does nothing")
            << host::kOkOnly << Reply::ReturnHeldUnmarked << kStillWaiting;
        QTest::newRow("Yes/No: Return held from before, its repeats unmarked, does nothing")
            << host::kYesNo << Reply::ReturnHeldUnmarked << kStillWaiting;
        QTest::newRow("Yes/No: Alt+N held from before does nothing")
            << host::kYesNo << Reply::AltNHeldFromBefore << kStillWaiting;
        // The first answer the player gives is the answer, however soon
        // another key follows it.
        QTest::newRow("Yes/No: N, then Return at once, takes No")
            << host::kYesNo << Reply::NThenReturn << host::kAnswerNo;
        QTest::newRow("Yes/No: N, then Space at once, takes No")
            << host::kYesNo << Reply::NThenSpace << host::kAnswerNo;
        QTest::newRow("Yes/No: Alt+N, then Return at once, takes No")
            << host::kYesNo << Reply::AltNThenReturn << host::kAnswerNo;
        QTest::newRow("Yes/No: Y, then N at once, takes Yes") << host::kYesNo << Reply::YThenN << host::kAnswerYes;
        QTest::newRow("Yes/No: Escape does nothing") << host::kYesNo << Reply::Escape << kStillWaiting;
        QTest::newRow("Yes/No: closing does nothing") << host::kYesNo << Reply::CloseBox << kStillWaiting;
        QTest::newRow("Yes/No: the desktop's close does nothing")
            << host::kYesNo << Reply::CloseBoxWindow << kStillWaiting;
    }
    void howThePlayerAnswers() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(Reply, reply);
        QFETCH(host::BoxAnswer, answer);
        Rig rig;
        rig.Start(nullptr);
        bool waitedOn = false;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            Give(box, reply);
            if (answer != kStillWaiting) return;
            // Escape, close and a button's letter act at once when they act
            // at all; the box still up with nothing clicked a while after
            // means it is still waiting.
            QTest::qWait(250);
            waitedOn = box.isVisible() && !box.clickedButton();
            // Then the player clicks OK, or No rather than the default Yes.
            QAbstractButton* last =
                box.button(QMessageBox::No) ? box.button(QMessageBox::No) : box.button(QMessageBox::Ok);
            QTest::mouseClick(last, Qt::LeftButton);
        });
        const int got = rig.backend.ShowMessageBox({"Play again?", buttons, "Tumblewick!"});
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the reply did not close the box");
        if (answer == kStillWaiting) {
            QVERIFY2(waitedOn, "the box was answered without a fresh key or a click");
            QCOMPARE(got, buttons == host::kYesNo ? host::kAnswerNo : host::kAnswerOk);  // from the click that followed
        } else {
            QCOMPARE(got, answer);
        }
        QVERIFY(!WaitingBox());
    }

    void aQuestionHasNoCloseButton_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("OK only") << host::kOkOnly << true;
        QTest::newRow("Yes or No") << host::kYesNo << false;
    }
    void aQuestionHasNoCloseButton() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(bool, closeButton);
        Rig rig;
        rig.Start(nullptr);
        Qt::WindowFlags flags;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            flags = box.windowFlags();
            box.reject();
        });
        rig.backend.ShowMessageBox({"Ready?", buttons, "Tumblewick!"});
        QVERIFY(watch->seen);
        QVERIFY(flags.testFlag(Qt::Dialog));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // Without CustomizeWindowHint Qt would put the close button back.
        QCOMPARE(flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowCloseButtonHint), !closeButton);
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
        testing::Handlers program;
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
        testing::Handlers program;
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

    void closingTheFieldTakesTheBoxDown_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<Closing>("closing");
        QTest::newRow("OK only, closed by the program") << host::kOkOnly << Closing::ByTheProgram;
        QTest::newRow("Yes or No, closed by the program") << host::kYesNo << Closing::ByTheProgram;
        QTest::newRow("OK only, closed by the desktop") << host::kOkOnly << Closing::ByTheDesktop;
        QTest::newRow("Yes or No, closed by the desktop") << host::kYesNo << Closing::ByTheDesktop;
    }
    void closingTheFieldTakesTheBoxDown() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(Closing, closing);
        Rig rig;
        bool afterTheBox = false;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) {
            rig.host.MsgBox("Play again?", buttons, "Tumblewick!");
            afterTheBox = true;
        };
        rig.Start(nullptr, std::move(program));
        QPointer<QWidget> window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Qt drops the desktop's close of a window it blocks behind a modal
        // box before the program can see it (Qt 6.8 on Wayland does), so
        // while a box waits the field must never be blocked in Qt's eyes.
        BlockedSeen blocked;
        window->windowHandle()->installEventFilter(&blocked);
        auto watch = WhenBoxWaits([&](QMessageBox&) {
            if (closing == Closing::ByTheDesktop)
                window->windowHandle()->close();  // through the platform, as the desktop's close comes
            else
                window->close();
        });
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the box outlived the field's window");
        QVERIFY2(!blocked.seen, "Qt blocked the field behind the box");
        QVERIFY(!afterTheBox);
        QVERIFY(!WaitingBox());
        QVERIFY(rig.host.Ended());
        QCOMPARE(rig.host.ExitStatus(), 0);
        QVERIFY(!rig.Window());
        QVERIFY(!window || !window->isVisible());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "test_message_boxes.moc"
