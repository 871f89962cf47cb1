// SPDX-License-Identifier: MIT
#pragma once
// The window frame a form's design asks for, as Qt window flags.
#include <Qt>

#include "host/form.h"

namespace host::qt {

// A frame with a title, the system menu and a close button, and the minimise
// and maximise buttons only when the form has them; no frame at all for a
// borderless form.
Qt::WindowFlags FrameFlagsOf(const Form& form);

}  // namespace host::qt
