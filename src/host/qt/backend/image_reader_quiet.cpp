// SPDX-License-Identifier: MIT
#include "host/qt/backend/image_reader_quiet.h"

namespace host::qt {

ImageReaderQuiet::ImageReaderQuiet()
    : filter_([this](QtMsgType type, const QMessageLogContext& context, const QString& message) {
          // Pictures are read on the GUI thread only, so said_ has no other writer.
          if (type == QtFatalMsg || !InCategory(context, "qt.gui.imageio")) return false;
          if (!said_.isEmpty()) said_ += QStringLiteral("; ");
          said_ += message.simplified();
          return true;
      }) {}

}  // namespace host::qt
