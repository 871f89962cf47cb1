// SPDX-License-Identifier: MIT
#include "host/qt/boxes/answer_by_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>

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

}  // namespace host::qt
