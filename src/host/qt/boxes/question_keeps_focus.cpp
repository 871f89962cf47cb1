// SPDX-License-Identifier: MIT
#include "host/qt/boxes/question_keeps_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace host::qt {

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Watches the whole application, as a key for the box reaches whichever of
// its widgets has the focus (a button), or comes round from the field
// (box_keeps_keyboard.cpp).
class StrayKeys final : public QObject {
public:
    explicit StrayKeys(QMessageBox& box) : QObject(&box), box_(&box) { qApp->installEventFilter(this); }
    ~StrayKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!box_ || !widget || widget->window() != box_) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (IsArrow(key->key())) return Drop(event);
        // A key is the box's from its first press on. Its repeats and its
        // release before that belong to a key held down since before the
        // box came.
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            pressedHere_.insert(key->key());
            return false;
        }
        if (!pressedHere_.contains(key->key())) return Drop(event);
        if (type == QEvent::KeyRelease && !key->isAutoRepeat()) pressedHere_.remove(key->key());
        return false;
    }

private:
    static bool Drop(QEvent* event) {
        event->accept();
        return true;
    }

    QPointer<QMessageBox> box_;
    QSet<int> pressedHere_;
};

}  // namespace

void KeepFocusOnDefault(QMessageBox& box) { new StrayKeys(box); }

}  // namespace host::qt
