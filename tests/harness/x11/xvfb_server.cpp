// SPDX-License-Identifier: MIT
#include "harness/x11/xvfb_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>

#include "harness/x11/tool_output.h"
#include "harness/x11/xwd_reader.h"

namespace harness {

// Starts an Xvfb server and later reads its screen back from the file in which the server keeps
// its frame buffer. StartXvfb gives the server the write end of a pipe and blocks until a full
// line with the display number arrives, the server ends or 20 seconds pass. XvfbFrameBuffer opens
// the dump under the same scratch folder and leaves the decoding to ReadXwd. The two share no
// state but that path, so the -fbdir argument and the file name read here have to change together.
bool StartXvfb(Child& xvfb, QSize size, int depth, const QString& scratch, QString* display, QString* error) {
    // Xvfb picks a free display number itself and writes it to this pipe,
    // so test programs running side by side never collide.
    int fds[2];
    // Only the read end is made close-on-exec below: the server has to inherit the write end,
    // whose number it is told by -displayfd.
    if (::pipe(fds) != 0) {
        *error = QStringLiteral("pipe: %1").arg(qt_error_string(errno));
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList args{QStringLiteral("-displayfd"),
                           QString::number(fds[1]),
                           QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x%3").arg(size.width()).arg(size.height()).arg(depth),
                           QStringLiteral("-dpi"),
                           QStringLiteral("96"),
                           QStringLiteral("-fbdir"),
                           QDir(scratch).filePath(QStringLiteral("screen")),
                           QStringLiteral("-nocursor"),  // the pointer would show in the shots
                           QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"),
                           QStringLiteral("-noreset")};
    // The parent closes its own write end right after the start, whether or not it worked. While
    // that copy stayed open, read() could never report end of file when the server goes away.
    const bool started =
        xvfb.Start(QStringLiteral("Xvfb"), args, env, error, QDir(scratch).filePath(QStringLiteral("Xvfb.log")));
    ::close(fds[1]);
    if (!started) {
        ::close(fds[0]);
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The newline marks the number as complete, since a read may return just part of it. Polling
    // in steps of 100 ms lets the loop notice a server that has ended without writing.
    while (!number.contains('\n') && clock.elapsed() < 20000) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready > 0) {
            char buf[32];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // Xvfb closed the pipe without a number: it failed
            number.append(buf, int(n));
        } else if (!xvfb.Running()) {
            break;
        }
    }
    ::close(fds[0]);
    bool ok = false;
    // "99\n" gives display ":99". Nothing received, after an early exit or a timeout, does not
    // parse and so ends in the error below.
    const int n = number.trimmed().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("Xvfb gave no display number; its stderr: ") + Text(xvfb.Stderr().right(600));
        return false;
    }
    *display = QStringLiteral(":%1").arg(n);
    return true;
}

QImage XvfbFrameBuffer(const QString& scratch, QString* error) {
    QFile file(QDir(scratch).filePath(QStringLiteral("screen/Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("the frame buffer: ") + file.errorString();
        return {};
    }
    QString why;
    // The reason goes to a local string first, so that it can be prefixed and the caller may pass
    // a null error.
    QImage image = ReadXwd(file.readAll(), &why);
    if (image.isNull() && error) *error = QStringLiteral("the frame buffer: ") + why;
    return image;
}

}  // namespace harness
