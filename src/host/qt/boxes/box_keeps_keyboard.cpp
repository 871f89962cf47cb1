// SPDX-License-Identifier: MIT
#include "host/qt/boxes/box_keeps_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace host::qt {

namespace {

// A key that reaches a held window is dropped, but first Qt asks the
// window's focus widget whether the key is one it wants for itself (a
// ShortcutOverride). Where the host keeps the box modal
// (host_modality.cpp) that question always comes; under Qt's own modality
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
