// SPDX-License-Identifier: MIT
#include "host/qt/backend/destroyed_window_watch.h"

#include <utility>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#if FORMS_HOST_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace host::qt {

DestroyedWindowWatch::DestroyedWindowWatch(std::function<bool(WId)> destroyed) : destroyed_(std::move(destroyed)) {
#if FORMS_HOST_WITH_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
#endif
}

DestroyedWindowWatch::~DestroyedWindowWatch() {
    if (installed_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if FORMS_HOST_WITH_XCB
    if (eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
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
    if (destroyed_(static_cast<WId>(notice->window))) gone_.insert(notice->window);
    return false;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

}  // namespace host::qt
