// SPDX-License-Identifier: MIT
// tumblewick_window_pixels WINDOW: the client area of an X window as its
// server holds it, as a PPM on stdout, whatever covers it on the screen.
//
// XWayland keeps every top-level window (a window manager's frame, with the
// client in it) in a pixmap of its own, which it hands the compositor; the
// screen it shows has no frame buffer of its own, and it refuses GetImage on
// a window another one covers in part. This reads the top-level's pixmap,
// through the Composite extension, at the client's place in it.
#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

int Fail(const char* what) {
    std::fprintf(stderr, "tumblewick_window_pixels: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: tumblewick_window_pixels WINDOW");
    const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return Fail("cannot open the display");
    auto version = Own(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    if (!version) return Fail("the server has no Composite extension");

    auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) return Fail("no such window");
    // The top-level window holding it: the last one below the root.
    xcb_window_t top = window;
    for (;;) {
        auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree) return Fail("the window went");
        if (tree->parent == tree->root || tree->parent == XCB_NONE) break;
        top = tree->parent;
    }
    auto at = Own(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, top, 0, 0), nullptr));
    if (!at) return Fail("the window went");

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    if (auto error = Own(xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, top, pixmap))))
        return Fail("its top-level window has no pixmap of its own (not redirected)");
    xcb_generic_error_t* error = nullptr;
    auto image = Own(xcb_get_image_reply(c,
                                         xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, at->dst_x, at->dst_y,
                                                       geometry->width, geometry->height, ~0u),
                                         &error));
    std::free(error);
    if (!image) return Fail("GetImage on the pixmap failed");
    const int w = geometry->width, h = geometry->height;
    const int length = xcb_get_image_data_length(image.get());
    if (length < w * h * 4) return Fail("not 32 bits a pixel");
    const uint8_t* data = xcb_get_image_data(image.get());
    const int stride = length / h;
    std::printf("P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = data + y * stride + x * 4;  // B, G, R, unused: the server's order here
            std::fputc(p[2], stdout);
            std::fputc(p[1], stdout);
            std::fputc(p[0], stdout);
        }
    xcb_free_pixmap(c, pixmap);
    xcb_disconnect(c);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
