// SPDX-License-Identifier: MIT
#include "host/qt/boxes/keyboard_on_box.h"

#include <memory>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if FORMS_HOST_WITH_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>
#endif

namespace host::qt {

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
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* whole = new QKeyEvent(type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                        static_cast<ushort>(key->count()));
            whole->setTimestamp(key->timestamp());
            QCoreApplication::postEvent(target, whole);
        }
        // Taken: Qt tries no shortcut with it, and drops the key itself.
        event->accept();
        return true;
    }

private:
    QPointer<QWidget> box_;
};

// Whether the program can raise its own windows: on an X server it can,
// and the window manager keeps a box in front of the field anyway. A
// Wayland client cannot raise its window; it may only ask to be activated,
// which sway, as configured by default, turns into a mark of urgency and,
// where told to focus such a window, into the keyboard without a raise.
// Nor does sway stack its XWayland's windows as they ask (WAYLAND_DISPLAY
// says the X server is one).
bool CanRaiseItsWindows() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    return !(QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
}

// After another of the program's windows took the keyboard from the box
// (the player clicked the field): where it can, the box raises itself and
// takes the keyboard back. Elsewhere the compositor stacks as it likes:
// sway raises the window clicked and keeps no dialog above the window it
// belongs to, so the field would hide the box that waits. A window shown
// anew comes up in front, and under sway with the keyboard: so the box is
// shown anew.
void ComeBackToTheFront(QWidget& box) {
    if (CanRaiseItsWindows()) {
        box.raise();
        box.activateWindow();
        return;
    }
    box.hide();
    box.show();
}

#if FORMS_HOST_WITH_XCB
// On an X server where the program cannot raise its windows (XWayland),
// Qt, keeping the box modal its own way, hands the keyboard the desktop
// gives the field straight back to the box, and the program sees no change
// of focus; but the field has come up over the box all the same. So the X
// server's word that another of the program's windows took the keyboard is
// heard on its way in.
class KeyboardTakenOnX final : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardTakenOnX(QWidget& box, std::shared_ptr<bool> hadKeyboard)
        : QObject(&box), box_(&box), hadKeyboard_(std::move(hadKeyboard)) {
        qApp->installNativeEventFilter(this);
    }
    ~KeyboardTakenOnX() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != QByteArrayLiteral("xcb_generic_event_t") || !box_ || !box_->isVisible() || !*hadKeyboard_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN) return false;
        const auto* in = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (in->detail == XCB_NOTIFY_DETAIL_POINTER || in->event == box_->internalWinId()) return false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == box_ || window->internalWinId() != in->event) continue;
            QTimer::singleShot(0, box_, [box = box_] {
                if (box && box->isVisible()) ComeBackToTheFront(*box);
            });
            break;
        }
        return false;  // Qt goes on with it as ever
    }

private:
    QPointer<QWidget> box_;
    std::shared_ptr<bool> hadKeyboard_;
};
#endif

}  // namespace

void KeepKeyboardOnBox(QWidget& box) {
    new KeysToBox(box);
    // Shown anew only once it has had the keyboard: a box that has just come
    // may see the field take the keyboard a moment before the desktop gives
    // it to the box.
    auto hadKeyboard = std::make_shared<bool>(false);
#if FORMS_HOST_WITH_XCB
    if (!CanRaiseItsWindows() && QGuiApplication::platformName() == QLatin1String("xcb"))
        new KeyboardTakenOnX(box, hadKeyboard);
#endif
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box,
                     [target = QPointer<QWidget>(&box), hadKeyboard](QWindow* now) {
                         if (!target || !target->isVisible() || !now) return;
                         const QWindow* own = target->windowHandle();
                         if (own && now == own) {
                             *hadKeyboard = true;
                             return;
                         }
                         // The box's own windows (a menu of its text's) are no reason.
                         if (own && own->isAncestorOf(now, QWindow::IncludeTransients)) return;
                         if (!CanRaiseItsWindows() && !*hadKeyboard) return;
                         // Not from inside the focus change: Qt is still making it. The
                         // keys the other window gets meanwhile come round as above.
                         // Only if another of the program's windows holds the keyboard
                         // still: not once the box has it back (a box shown anew may see
                         // the field take the keyboard for a moment as it goes), nor once
                         // the player has gone on to another program.
                         QTimer::singleShot(0, target, [target] {
                             const QWindow* holder = QGuiApplication::focusWindow();
                             if (target && target->isVisible() && holder && holder != target->windowHandle())
                                 ComeBackToTheFront(*target);
                         });
                     });
}

}  // namespace host::qt
