// SPDX-License-Identifier: MIT
#include "host/qt/boxes/box_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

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

// The button whose underlined letter `key` is, if any. QMessageBox takes
// the letter alone as well as with Alt.
QAbstractButton* ButtonOfLetter(const QMessageBox& box, const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
    for (QAbstractButton* button : box.buttons()) {
        const QKeySequence letter = button->shortcut();
        if (!letter.isEmpty() && letter[0].key() == key.key()) return button;
    }
    return nullptr;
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
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!box_ || !widget || widget->window() != box_) return false;
        // Answered: the keys still on their way (a Return typed just after
        // N comes in the same batch of events) must not answer it again.
        if (box_->clickedButton() || !box_->isVisible()) return Drop(event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Alt and a button's letter is the button's shortcut, which Qt
        // would press for a repeat as well: taken as a key instead (Qt then
        // sends it as one), so that only a fresh press answers.
        if (type == QEvent::ShortcutOverride) {
            if (!ButtonOfLetter(*box_, *key)) return false;
            event->accept();
            return true;
        }
        if (IsArrow(key->key())) return Drop(event);
        // A key is the box's from its first press on. Its repeats and its
        // release before that belong to a key held down since before the
        // box came.
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            if (RepeatOnX(*key)) return Drop(event);
            pressedHere_.insert(key->key());
            if (QAbstractButton* button = ButtonOfLetter(*box_, *key)) {
                button->click();
                return Drop(event);
            }
            return false;
        }
        if (!pressedHere_.contains(key->key())) {
            if (type == QEvent::KeyRelease) heldReleasedAt_.insert(key->key(), key->timestamp());
            return Drop(event);
        }
        if (type == QEvent::KeyRelease && !key->isAutoRepeat()) pressedHere_.remove(key->key());
        return false;
    }

private:
    // An X server repeats a held key as its release and a press at the same
    // moment, and Qt calls the pair a repeat only when it finds the press
    // already queued behind the release; with other events between them
    // (as when the box has just been mapped) it takes both for the
    // player's. A press at the very moment of the held key's release is
    // that repeat. (A key event made by the program carries no moment.)
    bool RepeatOnX(const QKeyEvent& press) const {
        const auto released = heldReleasedAt_.constFind(press.key());
        return released != heldReleasedAt_.cend() && press.timestamp() != 0 && *released == press.timestamp();
    }

    static bool Drop(QEvent* event) {
        event->accept();
        return true;
    }

    QPointer<QMessageBox> box_;
    QSet<int> pressedHere_;
    QHash<int, quint64> heldReleasedAt_;  // the last release of each key held from before
};

}  // namespace

void TakeOnlyFreshKeys(QMessageBox& box) { new StrayKeys(box); }

}  // namespace host::qt
