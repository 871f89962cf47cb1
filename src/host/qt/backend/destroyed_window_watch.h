// SPDX-License-Identifier: MIT
#pragma once
// Another X client may destroy one of the program's windows outright
// (XDestroyWindow, as `xdotool windowclose` does): not a close request the
// window can answer, and not an unmap, which is how a window manager
// minimises. Qt does not notice; its window lives on with no X window under
// it, so whatever it waited on waits for ever. This watch tells the owner
// which window went, and keeps the X errors that Qt's later requests on the
// dead window earn off stderr. Elsewhere than on X11 it watches nothing.
#include <cstdint>
#include <functional>
#include <unordered_set>

#include <QAbstractNativeEventFilter>
#include <QWindow>

namespace host::qt {

class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    // `destroyed` gets the native id of each top-level window that was
    // destroyed, and says whether it was one the program still had in use
    // (the program's own windows are destroyed too when it is done with
    // them); called from the event loop.
    explicit DestroyedWindowWatch(std::function<bool(WId)> destroyed);
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
    DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<bool(WId)> destroyed_;
    std::unordered_set<std::uint32_t> gone_;
    bool installed_ = false;
};

}  // namespace host::qt
