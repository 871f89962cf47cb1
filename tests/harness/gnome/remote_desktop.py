# SPDX-License-Identifier: MIT
"""A person's keyboard and pointer on a GNOME desk, through mutter's
RemoteDesktop D-Bus API (tests/harness/gnome/mutter_desk.cpp runs this as
the desk's user).

mutter ends a remote desktop session with the connection that made it, so
one process holds the session and the connection for the desk's whole life
and takes its orders on stdin, one a line:

    key KEYSYM 1|0       a key, by X keysym, pressed or released
    move DX DY           the pointer moved by DX, DY (mutter stops it at the screen's edge)
    button CODE 1|0      a pointer button (evdev code) pressed or released

and answers each with "ok" or "error WHAT" once mutter has taken it. It
says "ready" once the session has started, and ends with its stdin.
"""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None):
        return bus.call_sync(SERVICE, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 10000, None)

    try:
        session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()[0]
        call(session, SERVICE + ".Session", "Start")
    except GLib.Error as error:
        print(f"error {error.message}", flush=True)
        return 1
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        try:
            if words[0] == "key":
                call(session, SERVICE + ".Session", "NotifyKeyboardKeysym",
                     GLib.Variant("(ub)", (int(words[1], 0), words[2] == "1")))
            elif words[0] == "move":
                call(session, SERVICE + ".Session", "NotifyPointerMotionRelative",
                     GLib.Variant("(dd)", (float(words[1]), float(words[2]))))
            elif words[0] == "button":
                call(session, SERVICE + ".Session", "NotifyPointerButton",
                     GLib.Variant("(ib)", (int(words[1]), words[2] == "1")))
            else:
                print(f"error no order {words[0]}", flush=True)
                continue
        except (GLib.Error, IndexError, ValueError) as error:
            print(f"error {error}", flush=True)
            continue
        print("ok", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
