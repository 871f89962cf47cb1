// SPDX-License-Identifier: MIT
#include "host/qt/backend/blocked_close.h"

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

#if FORMS_HOST_WITH_XCB
namespace {

// Waits for the server's answer. The 1 asks only for an atom that already exists, so 0 means
// either no such name or no reply, and the constructor treats both as a reason not to watch.
std::uint32_t AtomNamed(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return 0;
    const std::uint32_t atom = reply->atom;
    // The caller owns an xcb reply and must free it, so the atom is copied out first.
    std::free(reply);
    return atom;
}

}  // namespace
#endif

BlockedCloseWatch::BlockedCloseWatch(std::function<bool(WId)> closeAsked) : closeAsked_(std::move(closeAsked)) {
#if FORMS_HOST_WITH_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    protocolsAtom_ = AtomNamed(x11->connection(), "WM_PROTOCOLS");
    deleteWindowAtom_ = AtomNamed(x11->connection(), "WM_DELETE_WINDOW");
    if (!protocolsAtom_ || !deleteWindowAtom_) return;
    // Installed only once both atoms are known; every earlier return leaves watching_ false.
    QCoreApplication::instance()->installNativeEventFilter(this);
    watching_ = true;
#endif
}

bool BlockedCloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if FORMS_HOST_WITH_XCB
    if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 0xA1 becomes 0x21, a
    // client message.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    // WM_PROTOCOLS carries other requests too, so the first data word must name the close.
    if (request->format != 32 || request->type != protocolsAtom_ || request->data.data32[0] != deleteWindowAtom_)
        return false;
    // True keeps the event from Qt; false lets Qt handle it as usual.
    return closeAsked_(static_cast<WId>(request->window));
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

}  // namespace host::qt
