// SPDX-License-Identifier: MIT
#pragma once
// Qt's Wayland platform says so on stderr when the compositor sends it a
// keyboard event out of order (a wl_keyboard.leave for a window that does
// not have the keyboard, as sway does now and then when the focus moves
// quickly between windows while a box waits). Qt ignores the event and the
// game goes on as before: the box still has the keyboard and answers. The
// line is about the compositor, and nothing a player can act on, so while
// one of these stands it is kept off the terminal. Every other message goes
// on as it would have. It is a filter in the program's one message handler.
#include <QMessageLogContext>
#include <QString>

#include "host/qt/messages/message_handler.h"

namespace host::qt {

// Whether `message` is one of Qt's notes on a compositor's slip that Qt
// itself recovers from.
bool CompositorSlip(QtMsgType type, const QMessageLogContext& context, const QString& message);

class CompositorSlipsQuiet {
public:
    CompositorSlipsQuiet() : filter_(CompositorSlip) {}
    CompositorSlipsQuiet(const CompositorSlipsQuiet&) = delete;
    CompositorSlipsQuiet& operator=(const CompositorSlipsQuiet&) = delete;

private:
    MessageFilterScope filter_;
};

}  // namespace host::qt
