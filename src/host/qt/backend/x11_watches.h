// SPDX-License-Identifier: MIT
#pragma once
// Two things the program hears from the X server on their way in, before
// Qt sees them: a close request for a window Qt blocks, and a window
// another client destroyed. Each is a native event filter that stands only
// on X11 with the X client library at hand; elsewhere it watches nothing.
#include <cstdint>
#include <functional>
#include <unordered_set>

#include <QAbstractNativeEventFilter>
#include <QWindow>

namespace host::qt {

// The X11 connection's event filter, installed as it is made (when there is
// an X11 connection) and removed as it goes.
class X11EventFilter : public QAbstractNativeEventFilter {
public:
    X11EventFilter(const X11EventFilter&) = delete;
    X11EventFilter& operator=(const X11EventFilter&) = delete;

protected:
    X11EventFilter();
    ~X11EventFilter() override;
    // The connection (an xcb_connection_t), or null where there is none.
    void* Connection() const { return connection_; }
    // Starts hearing the connection's events; only with a connection.
    void Install();
    bool Installed() const { return installed_; }

private:
    void* connection_ = nullptr;
    bool installed_ = false;
};

// While a message box Qt keeps modal waits, the field's window behind it is
// blocked, and Qt drops any close request the desktop sends to a blocked
// window. The field's close button has to work even then, so on X11 the
// request is caught on its way in and handed to `closeAsked`; elsewhere
// this watches nothing, and the boxes are kept modal by the host instead
// (boxes/box_modality.h).
class BlockedCloseWatch final : public X11EventFilter {
public:
    // `closeAsked` gets the native id of the window the desktop wants
    // closed, and returns true if it took the request.
    explicit BlockedCloseWatch(std::function<bool(WId)> closeAsked);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether it hears the desktop's closes here.
    bool Watching() const { return Installed(); }

private:
    std::function<bool(WId)> closeAsked_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};

// Another X client may destroy one of the program's windows outright
// (XDestroyWindow, as `xdotool windowclose` does): not a close request the
// window can answer, and not an unmap, which is how a window manager
// minimises. Qt does not notice; its window lives on with no X window under
// it, so whatever it waited on waits for ever. This watch tells the owner
// which window went, and keeps the X errors that Qt's later requests on the
// dead window earn off stderr.
class DestroyedWindowWatch final : public X11EventFilter {
public:
    // `destroyed` gets the native id of each top-level window that was
    // destroyed, and says whether it was one the program still had in use
    // (the program's own windows are destroyed too when it is done with
    // them); called from the event loop.
    explicit DestroyedWindowWatch(std::function<bool(WId)> destroyed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<bool(WId)> destroyed_;
    std::unordered_set<std::uint32_t> gone_;
};

}  // namespace host::qt
