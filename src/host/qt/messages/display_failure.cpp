// SPDX-License-Identifier: MIT
#include "host/qt/messages/display_failure.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace host::qt {

namespace {

// A message held back while the display opens, to be said after all if the
// display opens and it is not the platform's own chatter.
struct Held {
    QtMsgType type;
    std::string category;
    QString message;
    bool fromThePlatform;
};

// Some platform libraries write to stderr themselves (libwayland-client says
// when the runtime folder is missing), so while the guard stands descriptor
// 2 points into a file in memory: kept if the display opens, dropped if not.
int realStderr = -1;
int caughtStderr = -1;
const char* programName = "";  // set by the guard
std::mutex heldLock;           // Qt may say something from another thread meanwhile
std::vector<Held> held;

std::string FirstLine(const QString& message) {
    QString line = message.section(QChar('\n'), 0, 0).trimmed();
    return line.toStdString();
}

bool FromThePlatform(const QMessageLogContext& context) { return InCategory(context, "qt.qpa"); }

// Which of the held messages says best why the display did not open. The
// platform's loader only says that the plugin failed, and the fatal last
// word often only "no screens"; a plugin's own complaint (critical, or in
// its qt.qpa category, or in the default one for linuxfb) says why. A
// missing runtime folder is the session's trouble, not the display's.
int Rank(const Held& message) {
    if (message.type == QtCriticalMsg) return 0;
    const bool loader = message.category.rfind("qt.qpa.plugin", 0) == 0;
    if (message.fromThePlatform && !loader) return 1;
    if (message.type == QtWarningMsg && !loader && !message.message.startsWith(QLatin1String("QStandardPaths:")))
        return 2;
    if (loader) return 3;
    return 4;
}

std::string Reason(const QString& lastWord) {
    const std::lock_guard<std::mutex> lock(heldLock);
    const Held* best = nullptr;
    for (const Held& message : held)
        if (Rank(message) < 4 && (!best || Rank(message) < Rank(*best))) best = &message;
    return FirstLine(best ? best->message : lastWord);
}

void CatchStderr() {
    // With no stderr at all there is nothing to keep clean, and the memory
    // file would itself become descriptor 2.
    if (::fcntl(STDERR_FILENO, F_GETFD) == -1) return;
    const std::string name = std::string(programName) + "-display-guard";
    caughtStderr = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    realStderr = caughtStderr < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (realStderr < 0 || ::dup2(caughtStderr, STDERR_FILENO) < 0) {
        if (caughtStderr >= 0) ::close(caughtStderr);
        if (realStderr >= 0) ::close(realStderr);
        caughtStderr = realStderr = -1;
    }
}

// Puts stderr back; with `replay`, what was written meanwhile goes out now.
void FreeStderr(bool replay) {
    if (realStderr < 0) return;
    std::fflush(stderr);
    ::dup2(realStderr, STDERR_FILENO);
    ::close(realStderr);
    realStderr = -1;
    char buffer[4096];
    ssize_t length = 0;
    for (off_t at = 0; replay && (length = ::pread(caughtStderr, buffer, sizeof buffer, at)) > 0; at += length)
        if (::write(STDERR_FILENO, buffer, static_cast<std::size_t>(length)) != length) break;
    ::close(caughtStderr);
    caughtStderr = -1;
}

[[noreturn]] void CannotOpen(const std::string& reason) {
    FreeStderr(false);
    std::fprintf(stderr, "%s: cannot open a display (%s)\n", programName, reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

bool WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) CannotOpen(Reason(message));
    const std::lock_guard<std::mutex> lock(heldLock);
    held.push_back({type, context.category ? context.category : "", message, FromThePlatform(context)});
    return true;
}

}  // namespace

DisplayGuard::DisplayGuard(const char* program) {
    programName = program;
    held.clear();
    CatchStderr();
    filter_ = std::make_unique<MessageFilterScope>(WhileOpeningTheDisplay);
}

DisplayGuard::~DisplayGuard() { Release(); }

void DisplayGuard::Release() {
    if (!standing_) return;
    standing_ = false;
    // Some platforms (linuxfb without a frame buffer) start up with no
    // screen at all and only fail, with an abort, once a window is made.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !QGuiApplication::primaryScreen())
        CannotOpen(Reason(QStringLiteral("no screen")));
    FreeStderr(true);
    filter_.reset();
    std::vector<Held> said;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        said.swap(held);
    }
    for (const Held& message : said) {
        if (message.fromThePlatform) continue;
        // A message that came with no category of its own is said as one in
        // the default category, with no empty category name before it.
        const char* category = message.category.empty() ? "default" : message.category.c_str();
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        qt_message_output(message.type, context, message.message);
    }
}

namespace {

// The display a lost connection was to, in the words of the line that says
// so; empty when `message` is not one of the platforms' last words.
std::string LostDisplay(const QString& message) {
    // Qt's X11 platform, from its own check of the connection and from the
    // I/O error handler it gives libX11; its Wayland platform, for a broken
    // pipe and for any other fatal error on the connection.
    if (message.startsWith(QLatin1String("The X11 connection broke"))) {
        const char* display = std::getenv("DISPLAY");
        return display && *display ? std::string("the X server on display ") + display : "the X server";
    }
    if (message.startsWith(QLatin1String("The Wayland connection "))) {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        // Qt's Wayland platform connects to wayland-0 when it is unset.
        return std::string("the Wayland compositor on display ") + (display && *display ? display : "wayland-0");
    }
    return {};
}

}  // namespace

DisplayLostWatch::DisplayLostWatch(std::string program)
    : program_(std::move(program)), filter_([this](QtMsgType, const QMessageLogContext&, const QString& message) {
          const std::string lost = LostDisplay(message);
          if (lost.empty()) return false;
          // The toolkit ends the process itself right after saying this, but
          // not before others have their say: on X11 libX11's own I/O error
          // handler adds a line or two when the server shut down in order,
          // and on Wayland each of Qt's two event threads says it. With the
          // window gone there is nothing left to save (the game keeps no
          // files), so the process ends here, its one line out, with the
          // status a display failure always has. The filters' lock stays
          // taken, so a second thread that says it meanwhile waits for the end.
          std::fprintf(stderr, "%s: lost the connection to %s; it cannot go on\n", program_.c_str(), lost.c_str());
          std::fflush(nullptr);
          std::_Exit(1);
      }) {}

}  // namespace host::qt
