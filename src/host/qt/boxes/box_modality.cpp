// SPDX-License-Identifier: MIT
#include "host/qt/boxes/box_modality.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace host::qt {

namespace {

// What a person does to a window with a mouse, a keyboard, a finger or a
// pen: what Qt's modality keeps from a blocked window. Not a close (that
// is the point), not the ShortcutOverride that asks the focus widget about
// a key first (keyboard_on_box.cpp hands that key to the box), and not
// what only tells a window how things stand (enter and leave, a touch
// cancelled), which would leave it thinking a pointer or finger is still
// there.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

class OtherWindowsHeld final : public QObject {
public:
    explicit OtherWindowsHeld(QWidget& box) : QObject(&box), box_(&box) { qApp->installEventFilter(this); }
    ~OtherWindowsHeld() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!IsInput(event->type()) || !box_ || !box_->isVisible() || !Held(receiver)) return false;
        // Taken, so nothing else acts on it either.
        event->accept();
        return true;
    }

private:
    // Whether the receiver is one of the program's widgets or windows other
    // than the box and what the box opens itself: a menu of its text's or a
    // tooltip is never held, as Qt's modality never blocks one either.
    // What is neither a widget nor a window gets no input of its own from
    // the desktop.
    bool Held(QObject* receiver) const {
        const QWindow* window = nullptr;
        if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
            const QWidget* top = widget->window();
            if (top == box_) return false;
            window = top->windowHandle();
            if (!window) return true;  // not on the screen yet, and not the box's
        } else if (const auto* own = qobject_cast<const QWindow*>(receiver)) {
            window = own;
        } else {
            return false;
        }
        while (window->parent()) window = window->parent();
        if (window->type() == Qt::Popup || window->type() == Qt::ToolTip) return false;
        const QWindow* boxWindow = box_->windowHandle();
        return !boxWindow || (window != boxWindow && !boxWindow->isAncestorOf(window, QWindow::IncludeTransients));
    }

    QPointer<QWidget> box_;
};

}  // namespace

void KeepModalByHost(QWidget& box) { new OtherWindowsHeld(box); }

}  // namespace host::qt
