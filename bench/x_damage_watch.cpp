// SPDX-License-Identifier: MIT
// The X server's own count of what a window's frames damaged, through the
// DAMAGE extension: every rectangle the server reports drawn on the window,
// gathered into frames (reports less than 20 ms apart are one frame).
//
//   bench_x_damage_watch WINDOW_ID
//
// Watches until its standard input closes, then prints one JSON line:
// {"frames":[pixels, ...]}, the pixels of each frame in device pixels.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_x_damage_watch WINDOW_ID\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_x_damage_watch: cannot open the display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "bench_x_damage_watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    // The version must be asked before the extension may be used.
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(connection);
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_damage_create_checked(connection, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    if (error) {
        std::fprintf(stderr, "bench_x_damage_watch: cannot watch window 0x%x (X error %d)\n", window,
                     error->error_code);
        std::free(error);
        return 1;
    }
    // Ready: the driver may go on once it has read this line.
    std::printf("{\"event\":\"watching\"}\n");
    std::fflush(stdout);

    std::vector<double> frames;
    double lastReportMs = -1e9;
    pollfd watched[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (bool open = true; open;) {
        if (poll(watched, 2, -1) < 0) break;
        if (watched[1].revents) {
            char byte;
            if (read(STDIN_FILENO, &byte, 1) <= 0) open = false;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == extension->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                const double now = NowMs();
                if (now - lastReportMs > 20 || frames.empty()) frames.push_back(0);
                frames.back() += static_cast<double>(notify->area.width) * notify->area.height;
                lastReportMs = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) break;
    }
    std::printf("{\"event\":\"done\",\"frames\":[");
    for (std::size_t i = 0; i < frames.size(); ++i) std::printf(i ? ",%.0f" : "%.0f", frames[i]);
    std::printf("]}\n");
    xcb_disconnect(connection);
    return 0;
}
