// SPDX-License-Identifier: MIT
#pragma once
// The program's message boxes: plain text, no icon, OK or Yes/No, and the whole
// application waits for the answer.
#include <QPointer>

#include "host/message_box_request.h"
#include "host/qt/boxes/box_modality.h"

class QMessageBox;
class QWidget;

namespace host::qt {

// Waits for the player and returns kAnswerOk, kAnswerYes or kAnswerNo; the
// rest of the program is held meanwhile by whoever `modality` says.
// `open` points at the box while it waits, so whoever closes the field's
// window can take the box down with it; a box taken down that way, or
// dismissed with Escape or its close button, answers No (OK when OK is all
// it offers).
BoxAnswer AskPlayer(const MessageBoxRequest& request, QWidget* parent, BoxModality modality,
                    QPointer<QMessageBox>& open);

}  // namespace host::qt
