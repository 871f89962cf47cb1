// SPDX-License-Identifier: MIT
#include "harness/x11/game.h"
#include "harness/x11/play.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

namespace x11test {

// Installs the game into a private prefix, runs it as a child process and follows its windows. A
// Game is built on a session, then Start launches the process, and from then on Look takes a fresh
// listing of the process's windows and sorts it into field, boxes and others. WaitForField and
// WaitForBox poll Look until the wanted window shows, the process ends or time runs out. Answer
// sends a key to a box found that way and waits for its window to go.
QString BuiltProgram() { return QStringLiteral(TUMBLEWICK_PROGRAM); }
QString BuildDir() { return QStringLiteral(TUMBLEWICK_BUILD_DIR); }
QString PictureDir() { return QStringLiteral(TUMBLEWICK_PICTURES_DIR); }

bool InstalledCopy::Install(QString* error) {
    if (!prefix_.isValid()) {
        *error = QStringLiteral("no temporary prefix: ") + prefix_.errorString();
        return false;
    }
    // `cmake --install` rewrites install_manifest.txt in the build folder, so
    // test programs running side by side take turns.
    const QByteArray key = QCryptographicHash::hash(BuildDir().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QLockFile lock(QDir::temp().filePath(QStringLiteral("tumblewick-install-%1.lock").arg(QString::fromLatin1(key))));
    // Zero turns off expiry by age. Otherwise a slow install could have its lock taken over by a
    // waiting program.
    lock.setStaleLockTime(0);
    // Waits up to 180 s, longer than the 120 s one install is given below. The lock is held until
    // this method returns.
    if (!lock.tryLock(180000)) {
        *error = QStringLiteral("could not take the install lock");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix, so an inherited value would send the files
    // elsewhere.
    env.remove(QStringLiteral("DESTDIR"));
    const ToolResult r =
        RunTool(QStringLiteral(TUMBLEWICK_CMAKE),
                {QStringLiteral("--install"), BuildDir(), QStringLiteral("--prefix"), Prefix()}, env, 120000);
    if (!r.ok()) {
        *error = QStringLiteral("cmake --install: ") + r.describe();
        return false;
    }
    // A successful exit does not show that everything was installed, so the program and the two
    // dancing pictures are looked for under the prefix.
    for (const QString& file :
         {Program(), PictureDir() + QStringLiteral("/dancing.bmp"), PictureDir() + QStringLiteral("/dancing2.bmp")}) {
        if (!QFileInfo::exists(file)) {
            *error = QStringLiteral("the install left out ") + file;
            return false;
        }
    }
    return true;
}

// Keeps a reference to the session, which must outlive this object. Nothing runs until Start.
Game::Game(XSession& session, QString program, QStringList extraEnv)
    : session_(session), program_(std::move(program)), extraEnv_(std::move(extraEnv)) {}

bool Game::Start(QString* error) {
    if (!QFileInfo(program_).isExecutable()) {
        *error = QStringLiteral("no program at ") + program_;
        return false;
    }
    QProcessEnvironment env = session_.ClientEnvironment();
    for (const QString& pair : extraEnv_) {
        // Splits at the first '=', so a value may itself contain one: A=b=c sets A to b=c. Every
        // entry needs an '='. A name the session already set is replaced.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return process_.Start(program_, {}, env, error);
}

Game::Windows Game::Look() const {
    Windows w;
    // With no process there is nothing to list, and the result is empty.
    if (Pid() <= 0) return w;
    for (quint64 id : session_.VisibleWindowsOf(Pid())) {
        std::optional<WindowInfo> info = session_.Describe(id);
        // A window can disappear between being listed and being described, so a missing
        // description is skipped rather than treated as an error.
        if (!info || !info->viewable) continue;
        if (info->isBox())
            w.boxes << *info;
        else if (!w.field)
            w.field = *info;
        else
            ++w.others;
    }
    return w;
}

// The wait also ends when the process does, so a crash is reported at once instead of after the
// full timeout. What tells success is `field`, not the result of the wait.
std::optional<WindowInfo> Game::WaitForField(int timeoutMs, QString* error) {
    std::optional<WindowInfo> field;
    // Kept outside the lambda so that the error can describe the box seen in the last look.
    Windows last;
    const bool up = WaitFor(
        [&] {
            last = Look();
            if (last.field && last.boxes.isEmpty()) field = last.field;
            return field.has_value() || !process_.Running();
        },
        timeoutMs);
    if (field) return field;
    if (error) {
        if (!process_.Running())
            *error = QStringLiteral("the game ended (exit %1) before its field showed").arg(ExitCode());
        else if (!up && !last.boxes.isEmpty())
            *error = QStringLiteral("a box stayed up over the field: ") + last.boxes.first().describe();
        else
            *error = QStringLiteral("no field window showed within %1 ms").arg(timeoutMs);
    }
    return std::nullopt;
}

// Pass the id of a box already dealt with as `previous` to wait for the next one; the default 0 is
// no window's id. *also comes from the same look as the box, so the two agree, and it is left
// alone if no box shows.
std::optional<WindowInfo> Game::WaitForBox(int timeoutMs, QString* error, quint64 previous, Windows* also) {
    std::optional<WindowInfo> box;
    WaitFor(
        [&] {
            Windows now = Look();
            for (const WindowInfo& b : now.boxes) {
                if (b.id != previous) {
                    box = b;
                    if (also) *also = now;
                    return true;
                }
            }
            return !process_.Running();
        },
        timeoutMs);
    if (!box && error) {
        *error = process_.Running()
                     ? QStringLiteral("no box showed within %1 ms").arg(timeoutMs)
                     : QStringLiteral("the game ended (exit %1) instead of showing a box").arg(ExitCode());
    }
    return box;
}

bool Game::Answer(const WindowInfo& box, const QString& key, QString* error) {
    // Goes by window id, so a new box opened by the key does not count as the old one staying up.
    auto gone = [&] {
        for (quint64 id : session_.VisibleWindowsOf(Pid()))
            if (id == box.id) return false;
        return true;
    };
    return PressUntilGone([&](const QString& k, QString* why) { return session_.PressKeys(box.id, {k}, why); }, gone,
                          key, box.describe(), error);
}

}  // namespace x11test
