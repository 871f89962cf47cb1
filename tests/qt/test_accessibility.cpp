// SPDX-License-Identifier: MIT
// What the field's window tells assistive technology: its title, and the
// text of every label it paints, with each label's place and visibility.
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QtTest>

#include "test_field.h"

using testing::Rig;
using testing::TestField;

namespace {

// Compares the accessible tree of the field's window with the labels the test put on the field,
// then checks what is left of that tree once the field is unloaded. Each LabelSeen row serves both
// as input to the field and as the expected answer, so its position in the list is also the
// expected child index. The second test holds on to the interfaces across the unload and the
// window's later deletion, so its steps must stay in that order.
struct LabelSeen {
    QString text;
    QRect box;  // in the field's pixels
    bool visible;
};

}  // namespace

// Lets QTest carry the list as a column type, for addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<LabelSeen>)

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void theFieldReadsItsTitleAndItsLabels_data() {
        QTest::addColumn<QList<LabelSeen>>("labels");  // back to front
        QTest::newRow("one label") << QList<LabelSeen>{{"Lives  x  1", QRect(216, 16, 81, 17), true}};
        QTest::newRow("two, one hidden") << QList<LabelSeen>{{"Score 12", QRect(10, 400, 60, 17), false},
                                                             {"Lives  x  3", QRect(216, 16, 81, 17), true}};
        QTest::newRow("none") << QList<LabelSeen>{};
    }
    void theFieldReadsItsTitleAndItsLabels() {
        QFETCH(QList<LabelSeen>, labels);
        Rig rig;
        rig.Start([&](TestField& f) {
            f.AddShape(QRect(0, 0, 312, 475), 0x000000FF, 0, false);  // not text: not read
            // Added front first: the last in the list goes in first.
            for (qsizetype i = labels.size() - 1; i >= 0; --i)
                f.AddLabel(labels[i].box, labels[i].text.toStdString(), 0, 0x00FFFFFF, labels[i].visible);
        });
        QWidget* window = rig.Window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window);
        QVERIFY(field && field->isValid());
        QCOMPARE(field->role(), QAccessible::Window);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Test field"));
        // The shape adds no child: with one label the count is 1, and in the "none" row it is 0
        // and the loop below is skipped.
        QCOMPARE(field->childCount(), int(labels.size()));
        for (int i = 0; i < int(labels.size()); ++i) {
            QAccessibleInterface* label = field->child(i);
            QVERIFY(label && label->isValid());
            QCOMPARE(label->role(), QAccessible::StaticText);
            QCOMPARE(label->text(QAccessible::Name), labels[i].text);
            // Readers work in screen coordinates: with the window's contents at (100, 50), a label
            // at (216, 16) is expected at (316, 66), its size unchanged.
            const QRect onScreen(window->mapToGlobal(labels[i].box.topLeft()), labels[i].box.size());
            QCOMPARE(label->rect(), onScreen);
            QCOMPARE(bool(label->state().invisible), !labels[i].visible);
            QCOMPARE(label->parent(), field);
            QCOMPARE(field->indexOfChild(label), i);
            QCOMPARE(field->child(i), label);  // the same object each time a reader asks
            // This holds for the hidden label too: it keeps its place and is found by position,
            // and only its state says it is invisible.
            QCOMPARE(field->childAt(onScreen.center().x(), onScreen.center().y()), label);
        }
    }

    void anUnloadedFieldReadsNoLabel() {
        Rig rig;
        testing::Handlers program;
        program.keyDown = [&](host::Integer, host::Integer) { rig.host.UnloadField(); };
        rig.Start([](TestField& f) { f.AddLabel(QRect(216, 16, 81, 17), "Lives  x  1", 0, 0x00FFFFFF); },
                  std::move(program));
        QPointer<QWidget> window = rig.Window();
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window);
        QVERIFY(field);
        // Asked for before the unload, so that a label interface already handed out is what gets
        // tested afterwards.
        QAccessibleInterface* label = field->child(0);
        QVERIFY(label && label->isValid());
        // The id is kept because the pointer must not be used once the window is deleted; looking
        // up an id that has gone just gives null.
        const QAccessible::Id labelId = QAccessible::uniqueId(label);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!rig.Window());
        // The window lingers until the loop deletes it, but its field has gone.
        QVERIFY(window);
        QCOMPARE(field->childCount(), 0);
        QVERIFY(!label->isValid());
        QCOMPARE(label->text(QAccessible::Name), QString());
        // Deferred deletes wait for an event loop to handle them, so they are sent by name here;
        // from this line on `field` and `label` must not be touched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY2(!QAccessible::accessibleInterface(labelId), "the label outlived its window");
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
