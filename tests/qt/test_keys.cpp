// SPDX-License-Identifier: MIT
// The player's keys reach the game's handlers in the numbers the game was
// written for: KeyDown for every press, KeyPress for what it types.
#include <QApplication>
#include <QKeyEvent>
#include <QtTest>

#include "test_field.h"

using testing::Rig;

namespace {

// Listening adds one entry to downs and one to shifts for each KeyDown, so the two lists run in
// step; presses grows on its own, and an empty presses means that nothing was typed.
struct Heard {
    QList<int> downs, shifts, presses;
};

// The handlers keep a reference to heard, so it must still exist whenever a key is sent.
testing::Handlers Listening(Heard& heard) {
    testing::Handlers program;
    program.keyDown = [&heard](host::Integer code, host::Integer shift) {
        heard.downs << code;
        heard.shifts << shift;
    };
    program.keyPress = [&heard](host::Integer ascii) { heard.presses << ascii; };
    return program;
}

// Goes straight to the window, whatever has the focus, and sendEvent returns only after delivery,
// so the lists can be compared at once. No release follows, and text is given apart from key
// because Qt carries the two separately.
void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(window, &event);
}

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheHandlers_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<int>>("presses");
        // Empty flags, the same as Qt::NoModifier. A row's values must match the column types
        // exactly, hence the int(...) and Qt::KeyboardModifiers(...) casts around single enum
        // values below.
        const Qt::KeyboardModifiers none;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << 37 << 0 << QList<int>{};
        QTest::newRow("Right with Shift")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "" << 39 << 1 << QList<int>{};
        // The shift argument is a sum of bits: Shift alone gives 1, Ctrl and Alt together give 6,
        // that is 2 + 4.
        QTest::newRow("Left with Ctrl and Alt")
            << int(Qt::Key_Left) << (Qt::ControlModifier | Qt::AltModifier) << "" << 37 << 6 << QList<int>{};
        QTest::newRow("Up") << int(Qt::Key_Up) << none << "" << 38 << 0 << QList<int>{};
        QTest::newRow("Down") << int(Qt::Key_Down) << none << "" << 40 << 0 << QList<int>{};
        // The code names the key and stays 65 for either case, while KeyPress gets the character,
        // here 97 for a small a.
        QTest::newRow("a") << int(Qt::Key_A) << none << "a" << 65 << 0 << QList<int>{97};
        QTest::newRow("Shift+p types P") << int(Qt::Key_P) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "P" << 80 << 1
                                         << QList<int>{80};
        QTest::newRow("z") << int(Qt::Key_Z) << none << "z" << 90 << 0 << QList<int>{122};
        QTest::newRow("digit 5") << int(Qt::Key_5) << none << "5" << 53 << 0 << QList<int>{53};
        QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << 32 << 0 << QList<int>{32};
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << 13 << 0 << QList<int>{13};
        // The keypad modifier must not leak into shift, which stays 0.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r" << 13
                                      << 0 << QList<int>{13};
        QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << 9 << 0 << QList<int>{9};
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << 27 << 0 << QList<int>{27};
        QTest::newRow("F5: a code, nothing typed") << int(Qt::Key_F5) << none << "" << 116 << 0 << QList<int>{};
        // KeyDown still comes for such a key, with code 0.
        QTest::newRow("a key without a code") << int(Qt::Key_MediaPlay) << none << "" << 0 << 0 << QList<int>{};
        QTest::newRow("a letter beyond ASCII: nothing typed")
            << int(Qt::Key_Eacute) << none << QString(QChar(0xE9)) << 0 << 0 << QList<int>{};
        // One press carrying two characters gives a single KeyDown, then one KeyPress for each
        // character in order.
        QTest::newRow("two characters at once") << int(Qt::Key_unknown) << none << "ab" << 0 << 0 << QList<int>{97, 98};
    }
    void keysReachTheHandlers() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, shift);
        QFETCH(QList<int>, presses);
        Rig rig;
        Heard heard;
        rig.Start(nullptr, Listening(heard));
        Press(rig.Window(), key, modifiers, text);
        // Whole lists are compared, so a second KeyDown for the same press would fail too.
        QCOMPARE(heard.downs, QList<int>{code});
        QCOMPARE(heard.shifts, QList<int>{shift});
        QCOMPARE(heard.presses, presses);
    }

    void aHeldKeyRepeats() {
        Rig rig;
        Heard heard;
        rig.Start(nullptr, Listening(heard));
        Press(rig.Window(), Qt::Key_Right, {}, "");
        // Repeats arrive with no release between them, and each must count as a KeyDown: one press
        // and three repeats make four.
        for (int i = 0; i < 3; ++i) Press(rig.Window(), Qt::Key_Right, {}, "", true);
        QCOMPARE(heard.downs, (QList<int>{39, 39, 39, 39}));
    }

    void realKeyClicksTakeTheSameRoute() {
        Rig rig;
        Heard heard;
        rig.Start(nullptr, Listening(heard));
        QTest::keyClick(rig.Window(), Qt::Key_Left);
        // keyClick works out the text itself and also sends the release, which must add nothing: q
        // gives code 81 and character 113.
        QTest::keyClick(rig.Window(), 'q');
        QCOMPARE(heard.downs, (QList<int>{37, 81}));
        QCOMPARE(heard.presses, QList<int>{113});
    }

    void nothingIsTypedIntoAFieldThatWentAway_data() {
        QTest::addColumn<bool>("endTheProgram");
        QTest::newRow("KeyDown unloads the field") << false;
        QTest::newRow("KeyDown ends the program") << true;
    }
    void nothingIsTypedIntoAFieldThatWentAway() {
        QFETCH(bool, endTheProgram);
        Rig rig;
        Heard heard;
        testing::Handlers program = Listening(heard);
        // Replaces only keyDown; keyPress from Listening stays, so a character delivered after the
        // unload would show up in presses.
        program.keyDown = [&](host::Integer code, host::Integer) {
            heard.downs << code;
            // Both rows unload the field, so they differ only in whether the program was ended
            // first.
            if (endTheProgram) rig.host.End();
            rig.host.UnloadField();
        };
        rig.Start(nullptr, std::move(program));
        Press(rig.Window(), Qt::Key_A, {}, "a");
        QCOMPARE(heard.downs, QList<int>{65});
        QCOMPARE(heard.presses, QList<int>{});
        QVERIFY(!rig.Window());
        // Unloading the field alone must not count as ending the program.
        QCOMPARE(rig.host.Ended(), endTheProgram);
    }
};

// Rig's windows are widgets, which need the QApplication that this macro creates.
QTEST_MAIN(KeysTest)
#include "test_keys.moc"
