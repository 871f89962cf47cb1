// SPDX-License-Identifier: MIT
#include "host/qt/backend/image_reader_quiet.h"

#include <cstring>

namespace host::qt {
namespace {
// Pictures are read on the GUI thread only; the innermost quiet scope collects.
ImageReaderQuiet* current = nullptr;
}  // namespace

ImageReaderQuiet::ImageReaderQuiet() : previous_(qInstallMessageHandler(&Handle)), outer_(current) { current = this; }

ImageReaderQuiet::~ImageReaderQuiet() {
    current = outer_;
    qInstallMessageHandler(previous_);
}

void ImageReaderQuiet::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    ImageReaderQuiet* self = current;
    const bool fromReader = context.category && std::strncmp(context.category, "qt.gui.imageio", 14) == 0;
    if (self && fromReader && type != QtFatalMsg) {
        QString line = message.simplified();
        if (!self->said_.isEmpty()) self->said_ += QStringLiteral("; ");
        self->said_ += line;
        return;
    }
    if (self && self->previous_) {
        self->previous_(type, context, message);
        return;
    }
    // Nothing was installed before us: Qt's own default, which this restores.
    QtMessageHandler mine = qInstallMessageHandler(nullptr);
    qt_message_output(type, context, message);
    qInstallMessageHandler(mine);
}

}  // namespace host::qt
