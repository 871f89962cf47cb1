// SPDX-License-Identifier: MIT
#pragma once
// While one of these lives, Qt's image-reader messages (category
// qt.gui.imageio) are kept off stderr and collected instead, so the game's
// own line about a picture is the only one a player sees. Every other
// message goes on to the handler that was there before.
#include <QString>
#include <QtGlobal>

namespace host::qt {

class ImageReaderQuiet {
public:
    ImageReaderQuiet();
    ~ImageReaderQuiet();
    ImageReaderQuiet(const ImageReaderQuiet&) = delete;
    ImageReaderQuiet& operator=(const ImageReaderQuiet&) = delete;

    // What the reader said, in one line; empty if it said nothing.
    QString Said() const { return said_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler previous_;
    ImageReaderQuiet* outer_;
    QString said_;
};

}  // namespace host::qt
