// SPDX-License-Identifier: MIT
#include "host/qt/boxes/box_keys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace host::qt {

namespace {

class DismissRefusal final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // QMessageBox would click the No button for Escape.
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::Close: event->ignore(); return true;
        default: return false;
        }
    }
};

}  // namespace

void AnswerOnlyByButton(QMessageBox& box) {
    box.installEventFilter(new DismissRefusal(&box));
    // No close button either, where the window manager honours the hint.
    box.setWindowFlags((box.windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint);
}

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Watches the whole application, as a key for the box reaches whichever of
// its widgets has the focus (a button), or comes round from the field
// (KeysToBox, below).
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

namespace {

// A key that reaches a held window is dropped, but first Qt asks the
// window's focus widget whether the key is one it wants for itself (a
// ShortcutOverride). Where the host keeps the box modal
// (box_modality.cpp) that question always comes; under Qt's own modality
// Qt drops it with the key when the desktop hands the key to a blocked
// window, and the box taking the keyboard back (below) is what serves. A
// key asked about anywhere but in the box goes to the box instead, as the
// key it is.
class KeysToBox final : public QObject {
public:
    explicit KeysToBox(QWidget& box) : QObject(&box), box_(&box) { qApp->installEventFilter(this); }
    ~KeysToBox() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || !box_ || !box_->isVisible()) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() == box_) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        QWidget* target = box_->focusWidget() ? box_->focusWidget() : box_.data();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(target, new QKeyEvent(type, key->key(), key->modifiers(), key->text(),
                                                              key->isAutoRepeat(), static_cast<ushort>(key->count())));
        // Taken: Qt tries no shortcut with it, and drops the key itself.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> box_;
};

}  // namespace

void KeepKeyboardOnBox(QWidget& box) {
    new KeysToBox(box);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box,
                     [target = QPointer<QWidget>(&box)](QWindow* now) {
                         if (!target || !target->isVisible() || !now || now == target->windowHandle()) return;
                         // Not from inside the focus change: Qt is still making it. Where
                         // the desktop lets a program move the keyboard (X11), the box takes
                         // it back; elsewhere the keys come round as above.
                         QTimer::singleShot(0, target, [target] {
                             if (!target || !target->isVisible()) return;
                             target->raise();
                             target->activateWindow();
                         });
                     });
}

}  // namespace host::qt
