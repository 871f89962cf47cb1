// SPDX-License-Identifier: MIT
#pragma once
// While one of these lives, Qt's image-reader messages (category
// qt.gui.imageio) are kept off stderr and collected instead, so the
// program's own line about a picture is the only one a player sees. Every
// other message goes on as it would have. It is a filter in the program's
// one message handler; the innermost of two quiet scopes collects.
#include <QMessageLogContext>
#include <QString>

#include "host/qt/messages/message_handler.h"

namespace host::qt {

class ImageReaderQuiet {
public:
    ImageReaderQuiet()
        : filter_([this](QtMsgType type, const QMessageLogContext& context, const QString& message) {
              // Pictures are read on the GUI thread only, so said_ has no other writer.
              if (type == QtFatalMsg || !InCategory(context, "qt.gui.imageio")) return false;
              if (!said_.isEmpty()) said_ += QStringLiteral("; ");
              said_ += message.simplified();
              return true;
          }) {}
    ImageReaderQuiet(const ImageReaderQuiet&) = delete;
    ImageReaderQuiet& operator=(const ImageReaderQuiet&) = delete;

    // What the reader said, in one line; empty if it said nothing.
    QString Said() const { return said_; }

private:
    QString said_;
    MessageFilterScope filter_;  // last: it goes first, before what it writes into
};

}  // namespace host::qt
