// SPDX-License-Identifier: MIT
// While a box waits, the field behind it takes no key and no click of its
// own; a key that reaches the field's window anyway (the desktop gave the
// field the keyboard: mutter and kwin on Wayland do when the field is
// clicked) answers the box as if the box had it, a steering key there
// as little as in the box.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "qt/box_answerer.h"
#include "qt/test_field.h"

using namespace testing;

namespace {

// How a key comes to the field: as the desktop hands it to the field's
// window, or as QTest hands it straight to the field's widget.
enum class Way { ThroughTheWindow, StraightToTheWidget };

void PressAtField(QWidget& field, Way way, Qt::Key key) {
    if (way == Way::ThroughTheWindow)
        QTest::keyClick(field.windowHandle(), key);
    else
        QTest::keyClick(&field, key);
}

// What a player might do to the field while a box waits in front of it,
// each as the desktop hands it to the field's window.
enum class Input { LeftKey, P, Click, DoubleClick, RightClick, MouseMove };

void GiveField(QWindow& field, Input input) {
    const QPoint middle(156, 237);
    switch (input) {
    case Input::LeftKey: QTest::keyClick(&field, Qt::Key_Left); break;
    case Input::P: QTest::keyClick(&field, Qt::Key_P); break;
    case Input::Click: QTest::mouseClick(&field, Qt::LeftButton, {}, middle); break;
    case Input::DoubleClick: QTest::mouseDClick(&field, Qt::LeftButton, {}, middle); break;
    case Input::RightClick: QTest::mouseClick(&field, Qt::RightButton, {}, middle); break;
    case Input::MouseMove: QTest::mouseMove(&field, middle + QPoint(20, 20)); break;
    }
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Every key and mouse event that reaches the objects it watches while a
// box waits, by the time it gets to them: after the program's own filters,
// before the objects act on it. (The release of a key that answered the
// box comes after the box has gone, as it would on any desktop.)
class InputSeen final : public QObject {
public:
    QList<QEvent::Type> seen;

    QString Describe() const {
        QStringList types;
        for (const QEvent::Type type : seen) types << QString::number(int(type));
        return QStringLiteral("the field took input of types ") + types.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (IsInput(event->type()) && WaitingBox()) seen << event->type();
        return false;
    }
};

// `seen` watches the field's widget and its window while this lives.
class WatchedWhile {
public:
    WatchedWhile(QWidget& field, InputSeen& seen) : field_(field), seen_(seen) {
        field_.installEventFilter(&seen_);
        field_.windowHandle()->installEventFilter(&seen_);
    }
    ~WatchedWhile() {
        field_.removeEventFilter(&seen_);
        field_.windowHandle()->removeEventFilter(&seen_);
    }
    WatchedWhile(const WatchedWhile&) = delete;
    WatchedWhile& operator=(const WatchedWhile&) = delete;

private:
    QWidget& field_;
    InputSeen& seen_;
};

}  // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Input)

class BoxKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysAtTheFieldAnswerTheBox_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<host::BoxAnswer>("answer");
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("first");  // a key at the field first (a steering key, say), or 0
        for (const Way way : {Way::ThroughTheWindow, Way::StraightToTheWidget}) {
            const char* how = way == Way::ThroughTheWindow ? "at the window" : "at the widget";
            QTest::addRow("Return to Yes/No, %s", how)
                << host::kYesNo << int(Qt::Key_Return) << host::kAnswerYes << way << 0;
            QTest::addRow("N to Yes/No, %s", how) << host::kYesNo << int(Qt::Key_N) << host::kAnswerNo << way << 0;
            QTest::addRow("Y to Yes/No, %s", how) << host::kYesNo << int(Qt::Key_Y) << host::kAnswerYes << way << 0;
            QTest::addRow("Return to OK, %s", how)
                << host::kOkOnly << int(Qt::Key_Return) << host::kAnswerOk << way << 0;
            QTest::addRow("Right, then Return to Yes/No, %s", how)
                << host::kYesNo << int(Qt::Key_Return) << host::kAnswerYes << way << int(Qt::Key_Right);
            QTest::addRow("Left, then Return to Yes/No, %s", how)
                << host::kYesNo << int(Qt::Key_Return) << host::kAnswerYes << way << int(Qt::Key_Left);
            // Space presses a button on its press and clicks it on its
            // release: the key comes round to the box whole.
            QTest::addRow("Space to Yes/No, %s", how)
                << host::kYesNo << int(Qt::Key_Space) << host::kAnswerYes << way << 0;
            QTest::addRow("Space to OK, %s", how) << host::kOkOnly << int(Qt::Key_Space) << host::kAnswerOk << way << 0;
            // The first answer is the answer: N's No, however soon Return
            // follows it round.
            QTest::addRow("N, then Return to Yes/No, %s", how)
                << host::kYesNo << int(Qt::Key_Return) << host::kAnswerNo << way << int(Qt::Key_N);
        }
    }
    void keysAtTheFieldAnswerTheBox() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(int, key);
        QFETCH(host::BoxAnswer, answer);
        QFETCH(Way, way);
        QFETCH(int, first);
        Rig rig;
        int got = -1;
        int asked = 0;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) {
            if (asked++ == 0) got = rig.host.MsgBox("Play again?", buttons, "Tumblewick!");
        };
        rig.Start(nullptr, std::move(program));
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window()));
        QWidget* field = rig.Window();
        InputSeen atField;
        auto watch = WhenBoxWaits([&](QMessageBox&) {
            // The key arrives at the field, not at the box.
            const WatchedWhile watching(*field, atField);
            if (first) {
                PressAtField(*field, way, static_cast<Qt::Key>(first));
                // The keys come round to the box through its event queue.
                QCoreApplication::processEvents();
            }
            PressAtField(*field, way, static_cast<Qt::Key>(key));
        });
        QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the key at the field did not answer the box");
        QCOMPARE(got, answer);
        QVERIFY2(atField.seen.isEmpty(), qPrintable(atField.Describe()));
    }

    void theFieldTakesNothingWhileABoxWaits_data() {
        QTest::addColumn<host::BoxButtons>("buttons");
        QTest::addColumn<Input>("input");
        QTest::newRow("Left, the pause box up") << host::kOkOnly << Input::LeftKey;
        QTest::newRow("P, the pause box up") << host::kOkOnly << Input::P;
        QTest::newRow("a click, a question up") << host::kYesNo << Input::Click;
        QTest::newRow("a double click, a question up") << host::kYesNo << Input::DoubleClick;
        QTest::newRow("a right click, the pause box up") << host::kOkOnly << Input::RightClick;
        QTest::newRow("the mouse moved, a question up") << host::kYesNo << Input::MouseMove;
    }
    void theFieldTakesNothingWhileABoxWaits() {
        QFETCH(host::BoxButtons, buttons);
        QFETCH(Input, input);
        Rig rig;
        int asked = 0;
        int got = -1;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) {
            if (asked++ == 0) got = rig.host.MsgBox("Paused", buttons, "Tumblewick!");
        };
        rig.Start(nullptr, std::move(program));
        QWidget* field = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(field));
        InputSeen atField;
        bool stillWaiting = false;
        auto watch = WhenBoxWaits([&](QMessageBox& box) {
            {
                const WatchedWhile watching(*field, atField);
                GiveField(*field->windowHandle(), input);
            }
            stillWaiting = box.isVisible() && !box.clickedButton();
            // Then the player answers the box itself, with its last button
            // (OK, or No rather than the default Yes).
            QTest::mouseClick(box.buttons().last(), Qt::LeftButton);
        });
        QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the box could not be answered after the field was given the input");
        QVERIFY2(atField.seen.isEmpty(), qPrintable(atField.Describe()));
        QVERIFY2(stillWaiting, "the input at the field answered the box");
        QCOMPARE(got, buttons == host::kYesNo ? host::kAnswerNo : host::kAnswerOk);
    }
};

QTEST_MAIN(BoxKeysTest)
#include "test_box_keys.moc"
