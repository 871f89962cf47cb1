// SPDX-License-Identifier: MIT
// Asks the window manager for what a pager, a task bar or the window's own
// menu asks: a window's state changed (_NET_WM_STATE), or the window closed
// (_NET_CLOSE_WINDOW, what the frame's close button does), as client
// messages to the root window. xdotool in Debian 12 has neither.
//
//   wm_request WINDOW add|remove STATE     e.g. 0x600006 add FULLSCREEN
//   wm_request WINDOW close
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool close = argc == 3 && std::strcmp(argv[2], "close") == 0;
    if (!close && (argc != 4 || (std::strcmp(argv[2], "add") != 0 && std::strcmp(argv[2], "remove") != 0))) {
        std::fprintf(stderr, "usage: wm_request WINDOW add|remove STATE, or wm_request WINDOW close\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (!end || *end || window == 0) {
        std::fprintf(stderr, "wm_request: %s is no window id\n", argv[1]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "wm_request: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    if (close) {
        message.type = Atom(connection, "_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2;  // from a pager: the person's own wish
    } else {
        message.type = Atom(connection, "_NET_WM_STATE");
        message.data.data32[0] = std::strcmp(argv[2], "add") == 0 ? 1 : 0;
        message.data.data32[1] = Atom(connection, std::string("_NET_WM_STATE_") + argv[3]);
        message.data.data32[3] = 2;  // from a pager
    }
    if (message.type == XCB_ATOM_NONE || (!close && message.data.data32[1] == XCB_ATOM_NONE)) {
        std::fprintf(stderr, "wm_request: the display named no atom for the request\n");
        xcb_disconnect(connection);
        return 1;
    }
    // Checked: the answer comes once the server has handled the request.
    // A client that only flushes and disconnects may be gone before the
    // server reads what it sent, and on a busy machine the request is then
    // lost without a word, as though the window manager had let it go by.
    xcb_generic_error_t* refused = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, screens.data->root,
                                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                           reinterpret_cast<const char*>(&message)));
    const bool sent = !refused && !xcb_connection_has_error(connection);
    if (!sent)
        std::fprintf(stderr, "wm_request: the display refused the request (error %d)\n",
                     refused ? refused->error_code : -1);
    std::free(refused);
    xcb_disconnect(connection);
    return sent ? 0 : 1;
}
