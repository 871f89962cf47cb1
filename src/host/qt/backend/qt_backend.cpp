// SPDX-License-Identifier: MIT
#include "host/qt/backend/qt_backend.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "host/qt/accessibility/field_accessible.h"
#include "host/qt/backend/executable_folder.h"
#include "host/qt/backend/key_codes.h"
#include "host/qt/boxes/message_box.h"
#include "host/qt/boxes/title_room.h"
#include "host/qt/widgets/geometry.h"
#include "host/qt/widgets/screen_fit.h"

namespace host::qt {

namespace {
constexpr int kFrameSettlesMs = 500;
}

QtBackend::QtBackend()
    : blockedClose_([this](WId id) {
          // Only the field's own close button, and only while a box blocks
          // it: any other time Qt hands the request to the window itself.
          if (!openBox_ || !window_ || window_->internalWinId() != id) return false;
          CloseRequested(*window_);
          return true;
      }) {
    clock_.start();
    // The field's windows describe their labels to a screen reader.
    ExposeFieldsToAssistiveTech();
    // The program ends when the program says so, never because its only
    // window went out of sight.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

QtBackend::~QtBackend() {
    tick_.Disarm();
    retired_.push_back(window_);
    for (const QPointer<FieldWidget>& window : retired_) delete window.data();
}

double QtBackend::MonotonicMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

// ---- the field's window ----

void QtBackend::FieldLoaded(const Form& form) {
    if (window_) FieldUnloaded();
    window_ = new FieldWidget(form, this);
}

void QtBackend::FieldShown(const Form& form) {
    if (!window_) FieldLoaded(form);
    window_->FollowCaption();
    // The program centres its window from the screen size it was told, which
    // is the primary screen's: its place counts from that screen's corner,
    // wherever the desktop puts it. On Wayland only the desktop may place
    // windows.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect();
        window_->move(KeptOnScreen(area.topLeft() + QPoint(ToPixels(form.Left), ToPixels(form.Top)), area));
        // Whether it fits is the frame's question, and the window manager
        // says how large a frame it gave a moment after the window shows.
        if (screen && !saidTooSmall_) {
            QTimer::singleShot(kFrameSettlesMs, window_, [this, window = window_.data(), area] {
                const QSize outer = window->frameGeometry().size();
                if (saidTooSmall_ || FitsOn(outer, area)) return;
                saidTooSmall_ = true;
                Warn((QCoreApplication::applicationName() + QStringLiteral(": ") + TooSmallLine(outer, area))
                         .toStdString());
            });
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->setFocus();
}

void QtBackend::FieldUnloaded() {
    tick_.Disarm();
    if (!window_) return;
    FieldWidget* window = window_;
    window_ = nullptr;
    window->Detach();
    window->hide();
    window->deleteLater();
    std::erase_if(retired_, [](const QPointer<FieldWidget>& gone) { return gone.isNull(); });
    retired_.push_back(window);
}

void QtBackend::AfterDispatch() {
    if (window_) {
        window_->FollowCaption();
        window_->ShowChanges();
    }
    if (!inTick_) BookNextTick();
}

void QtBackend::ProgramEnded(int exitStatus) {
    tick_.Disarm();
    if (openBox_) openBox_->reject();
    if (window_) FieldUnloaded();
    // An end before the event loop ever ran is main's to see; telling a loop
    // that is not running to quit would only make the next one quit at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(exitStatus);
}

// ---- timers ----

void QtBackend::BookNextTick() {
    if (!host_ || host_->Ended()) {
        tick_.Disarm();
        return;
    }
    const std::optional<double> due = host_->NextTimerDueMs();
    if (!due) {
        tick_.Disarm();
        return;
    }
    // Waking a hair early finds nothing due and simply books the rest.
    tick_.Arm(*due - host_->PlayNowMs());
}

void QtBackend::Tick() {
    // A handler is still running (it waits on a box): it books again when
    // it is done.
    if (!host_ || host_->Busy() || host_->Ended()) return;
    inTick_ = true;
    host_->RunDueTimers();
    inTick_ = false;
    BookNextTick();
}

// ---- the player ----

BoxAnswer QtBackend::ShowMessageBox(const MessageBoxRequest& box) {
    // Nothing ticks while the box waits, and the play clock stands still;
    // the handler that asked books again when it is done.
    tick_.Disarm();
    QWidget* parent = nullptr;
    if (window_ && window_->isVisible()) {
        // The box stands in front of the field as the handler has left it.
        window_->FollowCaption();
        window_->ShowChanges();
        parent = window_;
    }
    // Qt may keep the box modal only where the field's close is heard while
    // Qt blocks the field.
    return AskPlayer(box, parent, BoxModalityWhere(blockedClose_.Watching()), openBox_);
}

void QtBackend::KeyPressed(FieldWidget& window, const QKeyEvent& event) {
    if (!host_ || &window != window_) return;
    host_->KeyDown(KeyCodeOf(event.key()), ShiftOf(event.modifiers()));
    for (const QChar character : event.text()) {
        if (character.unicode() >= 128) continue;
        // KeyDown's handler may have taken the field away.
        const Form* field = host_->LoadedField();
        if (&window != window_ || !field || !field->Visible) return;
        host_->KeyPress(static_cast<Integer>(character.unicode()));
    }
}

void QtBackend::CloseRequested(FieldWidget&) {
    // A box waiting in front of the field goes with it; the host ends the
    // program once the handler behind the box gets its answer.
    if (openBox_) openBox_->reject();
    if (host_) host_->CloseRequested();
}

void QtBackend::OnScreen(FieldWidget& window) {
    if (!host_ || &window != window_) return;
    host_->FieldOnScreen();
    // The round's clock runs from now: its first timer can be booked. A
    // handler still running books it when it is done.
    if (!host_->Busy() && !inTick_) BookNextTick();
    // The fonts a box's title is measured in, loaded while the player
    // watches the field rather than when the first box is due.
    if (!titleFontsReady_) {
        titleFontsReady_ = true;
        QTimer::singleShot(0, window_, [title = window_->windowTitle()] { PrepareTitleFonts(title); });
    }
}

bool QtBackend::WindowDestroyed(WId id) {
    if (window_ && window_->internalWinId() == id) {
        // The field gone is the field closed: a box in front of it goes too.
        CloseRequested(*window_);
        return true;
    }
    if (!openBox_ || openBox_->internalWinId() != id) return false;
    if (openBox_->buttons().size() == 1) {
        // A box with only OK has one answer, whichever way it goes.
        openBox_->reject();
    } else if (window_) {
        // Yes and No have no close of their own, so the box gone is the
        // program's window closed.
        CloseRequested(*window_);
    } else {
        openBox_->reject();
        if (host_) host_->CloseRequested();
    }
    return true;
}

// ---- the rest of the world ----

void QtBackend::ReseedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    random_.Seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

Picture QtBackend::LoadPictureFile(const std::string& path, std::string* error) {
    return PictureShelf::FromFile(path, error);
}

Picture QtBackend::LoadDesignPicture(std::string_view name, std::string* error) {
    return pictures_.Design(name, error);
}

Single QtBackend::ScreenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<Single>(screen->geometry().width() * kTwipsPerPixel) : 0;
}

Single QtBackend::ScreenHeightTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<Single>(screen->geometry().height() * kTwipsPerPixel) : 0;
}

std::string QtBackend::AppPath() {
    if (std::optional<std::string> folder = ExecutableFolder()) return *std::move(folder);
    // No /proc: Qt's answer, which is right wherever the name is valid text.
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

void QtBackend::Warn(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace host::qt
