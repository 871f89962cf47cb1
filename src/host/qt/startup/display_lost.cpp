// SPDX-License-Identifier: MIT
#include "host/qt/startup/display_lost.h"

#include <cstdio>
#include <cstdlib>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace host::qt {
namespace {

QtMessageHandler before = nullptr;
const char* programName = "tumblewick";

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt's xcb platform says this just before it exits with status 1.
    if (message.startsWith(QLatin1String("The X11 connection broke"))) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "%s: lost the connection to the X server%s%s; the game cannot go on\n", programName,
                     display && *display ? " on display " : "", display ? display : "");
        std::fflush(stderr);
        return;
    }
    before(type, context, message);
}

}  // namespace

void SayWhenTheDisplayIsLost(const char* program) {
    programName = program;
    before = qInstallMessageHandler(Watch);
}

}  // namespace host::qt
