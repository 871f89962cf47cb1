// SPDX-License-Identifier: MIT
#include "host/qt/backend/x11_watches.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#if FORMS_HOST_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace host::qt {

namespace {

#if FORMS_HOST_WITH_XCB
// The generic event an xcb event filter is handed, or null for any other kind.
const xcb_generic_event_t* XcbEvent(const QByteArray& eventType, void* message) {
    if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return nullptr;
    return static_cast<const xcb_generic_event_t*>(message);
}

// Asks the server and waits for its answer. The 1 means "only if it exists", so a name nobody has
// interned gives 0, just as a failed request does.
std::uint32_t AtomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t atom = reply->atom;
    // xcb allocates the reply with malloc and leaves it to the caller to free.
    std::free(reply);
    return atom;
}
#endif

}  // namespace

// ---- the X11 connection's filter ----

X11EventFilter::X11EventFilter() {
#if FORMS_HOST_WITH_XCB
    // Null without an application or on another platform; connection_ then stays null and Install
    // does nothing.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11) connection_ = x11->connection();
#endif
}

X11EventFilter::~X11EventFilter() {
    // The application may be gone before the filter, and then there is nothing left to remove it
    // from.
    if (installed_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11EventFilter::Install() {
    if (!connection_ || installed_) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

// ---- a blocked window's close ----

BlockedCloseWatch::BlockedCloseWatch(std::function<bool(WId)> closeAsked) : closeAsked_(std::move(closeAsked)) {
#if FORMS_HOST_WITH_XCB
    if (!Connection()) return;
    auto* connection = static_cast<xcb_connection_t*>(Connection());
    protocolsAtom_ = AtomNamed(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = AtomNamed(connection, "WM_DELETE_WINDOW");
    // Without both atoms no request could be recognised. Leaving the filter out keeps Watching()
    // false, which ShowMessageBox uses to choose how the box is kept modal.
    if (!protocolsAtom_ || !deleteWindowAtom_) return;
    Install();
#endif
}

bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if FORMS_HOST_WITH_XCB
    const xcb_generic_event_t* event = XcbEvent(eventType, message);
    // The top bit marks an event sent by another client, as close requests are, and must be masked
    // off before comparing: 0xA1 becomes 0x21, XCB_CLIENT_MESSAGE.
    if (!event || (event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    // WM_PROTOCOLS messages also carry other requests, such as pings, told apart by the first data
    // word; those go on to Qt.
    if (request->format != 32 || request->type != protocolsAtom_ || request->data.data32[0] != deleteWindowAtom_)
        return false;
    // True ends the event here; false lets Qt deliver the close to the window as usual.
    return closeAsked_(static_cast<WId>(request->window));
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

// ---- a destroyed window ----

DestroyedWindowWatch::DestroyedWindowWatch(std::function<bool(WId)> destroyed) : destroyed_(std::move(destroyed)) {
    Install();
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if FORMS_HOST_WITH_XCB
    const xcb_generic_event_t* event = XcbEvent(eventType, message);
    if (!event) return false;
    const std::uint8_t type = event->response_type & 0x7F;
    // Type 0 is an error rather than an event, and resource_id names what the failed request was
    // about. Errors on ids not in gone_ still reach Qt.
    if (type == 0) {
        // Qt goes on drawing into, unmapping and finally destroying its own
        // idea of the window; the server refuses each, and that is expected.
        const auto* error = static_cast<const xcb_generic_error_t*>(message);
        return gone_.count(error->resource_id) > 0;
    }
    if (type != XCB_DESTROY_NOTIFY) return false;
    const auto* notice = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Top-level windows hear of their own end; a child's end is not ours.
    if (notice->event != notice->window) return false;
    // The owner's answer decides whether later errors on this id are swallowed; a window it had
    // finished with is not recorded.
    if (destroyed_(static_cast<WId>(notice->window))) gone_.insert(notice->window);
    return false;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

}  // namespace host::qt
