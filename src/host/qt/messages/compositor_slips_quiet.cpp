// SPDX-License-Identifier: MIT
#include "host/qt/messages/compositor_slips_quiet.h"

namespace host::qt {

bool CompositorSlip(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt 6.4 and 6.8 both say it in these words, as a warning of their
    // Wayland platform.
    return type == QtWarningMsg && InCategory(context, "qt.qpa.wayland") &&
           message.startsWith(QLatin1String("Ignoring unexpected wl_keyboard.leave event"));
}

}  // namespace host::qt
