// SPDX-License-Identifier: MIT
/* tumblewick_fake_input: a person's keyboard and pointer on a KDE desk,
 * through kwin's org_kde_kwin_fake_input (which kwin offers to any client
 * when started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
 *
 * One connection, and so one input device, for the desk's whole life: it
 * takes its orders on stdin, one a line,
 *
 *     key CODE 1|0      a key by evdev code, pressed or released
 *     move X Y          the pointer to X, Y on the screen
 *     button CODE 1|0   a pointer button by evdev code
 *
 * and answers each with "ok" once kwin has had it (a round trip), or
 * "error WHAT". It says "ready" first, and ends with its stdin. */
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "fake-input-client-protocol.h"
// The protocol's own tables, generated from kwin's fake-input.xml, in this
// program alone. Compiled as C++ the generator's hidden visibility means
// nothing (the header has declared the table already), and GCC says so.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "fake-input-protocol.c"
#pragma GCC diagnostic pop

static org_kde_kwin_fake_input* fake_input = nullptr;

static void global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

static void global_remove(void*, wl_registry*, uint32_t) {}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        printf("error no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    wl_display_roundtrip(display);
    if (!fake_input) {
        printf("error the compositor offers no org_kde_kwin_fake_input of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "tumblewick tests", "to play the game as a person would");
    if (wl_display_roundtrip(display) < 0) {
        printf("error the compositor refused\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        char order[16];
        double a = 0, b = 0;
        const int words = sscanf(line, "%15s %lf %lf", order, &a, &b);
        if (words == 3 && strcmp(order, "key") == 0)
            org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)a, (uint32_t)b);
        else if (words == 3 && strcmp(order, "move") == 0)
            org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(a),
                                                            wl_fixed_from_double(b));
        else if (words == 3 && strcmp(order, "button") == 0)
            org_kde_kwin_fake_input_button(fake_input, (uint32_t)a, (uint32_t)b);
        else {
            printf("error no such order: %s", line);
            fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            printf("error the compositor went\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
