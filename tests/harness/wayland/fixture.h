// SPDX-License-Identifier: MIT
#pragma once
// What every Wayland test program does first.
#include <QTest>

#include "support/skip_without.h"

#include "harness/wayland/wayland_play.h"

// In initTestCase: skip when the tools are missing, else start sway with
// `options` and read the pictures.
#define WAYLAND_START_SESSION(session, options, pictures)                                \
    do {                                                                                 \
        SKIP_WITHOUT(::waylandtest::SwaySession::MissingTools());                        \
        QString error_;                                                                  \
        QVERIFY2((session).Start((options), &error_), qPrintable(error_));               \
        QVERIFY2((pictures).Load(::x11test::PictureDir(), &error_), qPrintable(error_)); \
    } while (false)
