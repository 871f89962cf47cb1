#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a screen reader sees of one running program: its accessible objects
# as AT-SPI hands them out, one a line, "depth<TAB>role<TAB>name", the
# program itself at depth 0. Exits 1 if the program is not on the desktop,
# 2 if the desktop cannot be reached.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The roles the tests look for, by their AT-SPI enum values, which every
# AT-SPI keeps; the names AT-SPI gives them do not stay: a push button is
# "push button" to at-spi2-core 2.46 (Debian 12) and "button" to 2.56
# (Debian 13), one role, Atspi.Role.PUSH_BUTTON, in both. Any other role
# goes by AT-SPI's own name.
ROLE_NAMES = {
    int(Atspi.Role.PUSH_BUTTON): "push button",
    int(Atspi.Role.FRAME): "frame",
    int(Atspi.Role.ALERT): "alert",
    int(Atspi.Role.LABEL): "label",
}


def role_of(node):
    return ROLE_NAMES.get(int(node.get_role())) or node.get_role_name()


def walk(node, depth, lines):
    try:
        role = role_of(node)
        name = node.get_name() or ""
        count = node.get_child_count()
    except Exception:  # gone while being read; the caller looks again
        return
    lines.append("%d\t%s\t%s" % (depth, role, name.replace("\n", "\\n")))
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            walk(child, depth + 1, lines)


def main():
    pid = int(sys.argv[1])
    try:
        desktop = Atspi.get_desktop(0)
        count = desktop.get_child_count()
    except Exception as e:
        print("no AT-SPI desktop: %s" % e, file=sys.stderr)
        return 2
    for i in range(count):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        lines = []
        walk(app, 0, lines)
        print("\n".join(lines))
        return 0
    return 1


sys.exit(main())
