// SPDX-License-Identifier: MIT
// A key that reaches the field's window while a box waits in front of it
// (the desktop gave the field the keyboard: mutter and kwin on Wayland do
// when the field is clicked) answers the box as if the box had it.
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include "qt/box_answerer.h"
#include "qt/test_field.h"

using namespace testing;

class BoxKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysAtTheFieldAnswerTheBox_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Return to Yes/No") << host::kYesNo << int(Qt::Key_Return) << host::kAnswerYes;
        QTest::newRow("N to Yes/No") << host::kYesNo << int(Qt::Key_N) << host::kAnswerNo;
        QTest::newRow("Y to Yes/No") << host::kYesNo << int(Qt::Key_Y) << host::kAnswerYes;
        QTest::newRow("Return to OK") << host::kOkOnly << int(Qt::Key_Return) << host::kAnswerOk;
    }
    void keysAtTheFieldAnswerTheBox() {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        Rig rig;
        int got = -1;
        int asked = 0;
        host::ProgramDescription program;
        program.keyDown = [&](host::Integer, host::Integer) {
            if (asked++ == 0) got = rig.host.MsgBox("Play again?", static_cast<host::Integer>(buttons), "Tumblewick!");
        };
        rig.Start(nullptr, std::move(program));
        QVERIFY(QTest::qWaitForWindowExposed(rig.Window()));
        QWidget* field = rig.Window();
        auto watch = WhenBoxWaits([&](QMessageBox&) {
            // The key arrives at the field, not at the box.
            QTest::keyClick(field, static_cast<Qt::Key>(key));
        });
        QTest::keyClick(field, Qt::Key_Space);
        QVERIFY(watch->seen);
        QVERIFY2(!watch->rescued, "the key at the field did not answer the box");
        QCOMPARE(got, answer);
    }
};

QTEST_MAIN(BoxKeysTest)
#include "test_box_keys.moc"
