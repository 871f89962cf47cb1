// SPDX-License-Identifier: MIT
#include "host/qt/startup/display_lost.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QMessageLogContext>
#include <QString>

namespace host::qt {

// Stands a filter that swaps Qt's X11 connection message for one line in the program's own name.
// Messages that start otherwise get false and go on to the older filters; true ends this one's way
// before Qt's wording is printed.
DisplayLostWatch::DisplayLostWatch(std::string program)
    : program_(std::move(program)), filter_([this](QtMsgType, const QMessageLogContext&, const QString& message) {
          // Qt's xcb platform says this just before it exits with status 1.
          if (!message.startsWith(QLatin1String("The X11 connection broke"))) return false;
          const char* display = std::getenv("DISPLAY");
          // With DISPLAY unset or empty, the part about the display prints as nothing.
          std::fprintf(stderr, "%s: lost the connection to the X server%s%s; it cannot go on\n", program_.c_str(),
                       display && *display ? " on display " : "", display ? display : "");
          std::fflush(stderr);
          return true;
      }) {}

}  // namespace host::qt
