// SPDX-License-Identifier: MIT
#pragma once
// What every X11 test program does first, and starting a game on its display.
#include <QTest>

#include "support/skip_without.h"

#include <memory>

#include "harness/centring.h"
#include "harness/x11/field_reading.h"
#include "harness/x11/game.h"
#include "harness/x11/play.h"
#include "harness/x11/x_session.h"

// In initTestCase: skip when the X tools are missing, else start the
// session and read the pictures.
#define X11_START_SESSION(session, pictures)                                             \
    do {                                                                                 \
        SKIP_WITHOUT(::x11test::XSession::MissingTools());                               \
        QString error_;                                                                  \
        QVERIFY2((session).Start(&error_), qPrintable(error_));                          \
        QVERIFY2((pictures).Load(::x11test::PictureDir(), &error_), qPrintable(error_)); \
    } while (false)

namespace x11test {

struct StartedGame {
    std::unique_ptr<Game> game;
    WindowInfo field;
    FieldShot first;       // the first shot showing the man at the top
    qint64 shownAtMs = 0;  // on the clock given to StartGame, when the field first showed
};

// Starts the program and waits for its field to show the man at the top
// (man.bmp unless `picture` says otherwise).
inline bool StartGame(XSession& session, const Pictures& pictures, const QString& program, StartedGame* started,
                      QString* error, const QStringList& env = {}, const QElapsedTimer* clock = nullptr,
                      int scale = 1) {
    started->game = std::make_unique<Game>(session, program, env);
    if (!started->game->Start(error)) return false;
    auto field = started->game->WaitForField(20000, error);
    if (!field) return false;
    started->field = *field;
    if (clock) started->shownAtMs = clock->elapsed();
    if (scale != 1) return Shoot(session, *field, {}, &started->first, error);
    return WaitForShot(
        session, *field,
        [&](const FieldShot& shot) { return ManAtStart(shot, pictures, QStringLiteral("man"), nullptr); }, 10000,
        &started->first, error);
}

}  // namespace x11test
