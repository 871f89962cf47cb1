// SPDX-License-Identifier: MIT
#include "host/qt/backend/key_codes.h"

#include "host/keys.h"

namespace host::qt {

// Turns a Qt key press into the two numbers the host's KeyDown takes: KeyCodeOf gives the key,
// ShiftOf the modifiers held with it. QtBackend::KeyPressed calls both and passes the results
// straight on. Neither keeps any state.
Integer KeyCodeOf(int key) {
    // Letters and digits have the same numbers in both worlds.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Integer>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Integer>(key);
    // Counts on the function keys being consecutive on both sides: F5 is four past Qt::Key_F1, so
    // it becomes kKeyF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return static_cast<Integer>(kKeyF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Alt: return kKeyMenu;
    case Qt::Key_Pause: return kKeyPause;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    default: return 0;
    }
}

// The bits combine, so Shift held with Alt gives kShiftBit | kAltBit; other modifiers, such as
// Meta, leave no trace.
Integer ShiftOf(Qt::KeyboardModifiers modifiers) {
    Integer shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShiftBit;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlBit;
    if (modifiers & Qt::AltModifier) shift |= kAltBit;
    return shift;
}

}  // namespace host::qt
