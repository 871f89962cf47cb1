// SPDX-License-Identifier: MIT
#pragma once
// The real backend: the field in a desktop window, the player's keys,
// message boxes, and a wake-up booked for when the host's next timer is due.
#include <vector>

#include <QElapsedTimer>
#include <QPointer>

#include "host/backend.h"
#include "host/host_events.h"
#include "host/qt/backend/precise_wakeup.h"
#include "host/qt/backend/qt_pictures.h"
#include "host/qt/backend/x11_watches.h"
#include "host/qt/widgets/field_widget.h"
#include "host/random_source.h"

class QMessageBox;

namespace host::qt {

class QtBackend final : public Backend, private FieldEvents {
public:
    // Needs a QApplication.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // The window of the loaded field, or none.
    QWidget* FieldWindow() const { return window_; }

    // Backend
    void Attach(HostEvents* host) override { host_ = host; }
    double MonotonicMs() const override;
    BoxAnswer ShowMessageBox(const MessageBoxRequest& box) override;
    Single NextRandom() override { return random_.Next(); }
    void ReseedFromClock() override;
    Picture LoadPictureFile(const std::string& path, std::string* error) override;
    Picture LoadDesignPicture(std::string_view name, std::string* error) override;
    Single ScreenWidthTwips() override;
    Single ScreenHeightTwips() override;
    std::string AppPath() override;
    void FieldLoaded(const Form& form) override;
    void FieldShown(const Form& form) override;
    void FieldUnloaded() override;
    void AfterDispatch() override;
    void ProgramEnded(int exitStatus) override;
    void Warn(std::string_view line) override;

private:
    // FieldEvents
    void KeyPressed(FieldWidget& window, const QKeyEvent& event) override;
    void CloseRequested(FieldWidget& window) override;
    void OnScreen(FieldWidget& window) override;
    // Another client destroyed the window with this id: true if it was the
    // field's or the waiting box's.
    bool WindowDestroyed(WId id);

    void BookNextTick();
    void Tick();

    HostEvents* host_ = nullptr;
    QElapsedTimer clock_;
    RandomSource random_;
    PictureShelf pictures_;
    QPointer<FieldWidget> window_;
    // Windows of unloaded fields wait here to be deleted: one may be in the
    // middle of its own event when its field goes.
    std::vector<QPointer<FieldWidget>> retired_;
    PreciseWakeup tick_{[this] { Tick(); }};
    // Inside a tick's timers: the tick books the next one once they are all
    // done, so the handlers it runs leave the booking to it.
    bool inTick_ = false;
    QPointer<QMessageBox> openBox_;
    BlockedCloseWatch blockedClose_;
    bool saidTooSmall_ = false;  // once a run is enough
    bool titleFontsReady_ = false;
    DestroyedWindowWatch destroyedWindows_{[this](WId id) { return WindowDestroyed(id); }};
};

}  // namespace host::qt
