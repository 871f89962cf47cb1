// SPDX-License-Identifier: MIT
#include "host/qt/display_guard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace host::qt {

namespace {

// Takes over Qt's message handling while the display is opened, so that a fatal failure becomes
// one line on stderr and exit status 1. The constructor installs the handler; Release, called
// directly or by the destructor, puts the previous one back. In between, messages from the
// platform layer are withheld and the first is kept as the reason to print.
QtMessageHandler previousHandler = nullptr;
const char* programName = "";  // set by the guard
std::string firstPlatformComplaint;  // usually the real reason, said first

std::string FirstLine(const QString& message) {
    QString line = message.section(QChar('\n'), 0, 0).trimmed();
    return line.toStdString();
}

// Matches by prefix, so "qt.qpa.xcb" counts as well as "qt.qpa"; a null category does not.
bool FromThePlatform(const QMessageLogContext& context) {
    return context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
}

void WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtFatalMsg) {
        const std::string reason =
            firstPlatformComplaint.empty() ? FirstLine(message) : firstPlatformComplaint;
        std::fprintf(stderr, "%s: cannot open a display (%s)\n", programName, reason.c_str());
        // _Exit need not flush open streams, so this comes first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (FromThePlatform(context)) {
        if (firstPlatformComplaint.empty()) firstPlatformComplaint = FirstLine(message);
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

DisplayGuard::DisplayGuard(const char* program) {
    programName = program;
    firstPlatformComplaint.clear();
    previousHandler = qInstallMessageHandler(WhileOpeningTheDisplay);
}

DisplayGuard::~DisplayGuard() { Release(); }

void DisplayGuard::Release() {
    // A second call does nothing, so the destructor cannot undo a handler installed after an early
    // Release.
    if (!standing_) return;
    standing_ = false;
    qInstallMessageHandler(previousHandler);
}

}  // namespace host::qt
