// SPDX-License-Identifier: MIT
#include "host/qt/startup/frames_in_the_connection.h"

#include <QByteArray>
#include <QtGlobal>

namespace host::qt {

void SendFramesInTheConnection() {
    // Qt's X11 platform reads this as it connects; other platforms ignore it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

}  // namespace host::qt
