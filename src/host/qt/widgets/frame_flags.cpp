// SPDX-License-Identifier: MIT
#include "host/qt/widgets/frame_flags.h"

namespace host::qt {

Qt::WindowFlags FrameFlagsOf(const Form& form) {
    if (form.BorderStyle == Border::None) return Qt::Window | Qt::FramelessWindowHint;
    // Customised, so that the desktop adds no button the form lacks.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.MinButton) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace host::qt
