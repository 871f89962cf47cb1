// SPDX-License-Identifier: MIT
#pragma once
// Playing the game on any desk as a person does: starting it and waiting
// for its field, looking at the field, steering, and answering boxes only
// once they have the keyboard.
#include <QElapsedTimer>

#include <functional>
#include <optional>

#include "harness/desk.h"
#include "harness/x11/field_reading.h"

namespace harness {

using x11test::FieldShot;
using x11test::ManSighting;
using x11test::Pictures;

// In initTestCase: the desk named by the TUMBLEWICK_DESK environment
// variable (CTest sets it; x11.openbox when unset), skipped when its tools
// are missing, else started; and the pictures read.
#define DESK_START(desk, pictures, ...)                                                     \
    do {                                                                                    \
        QString error_;                                                                     \
        (desk) = ::harness::MakeDesk(::harness::DeskFromEnvironment(__VA_ARGS__), &error_); \
        QVERIFY2((desk), qPrintable(error_));                                               \
        SKIP_WITHOUT((desk)->MissingTools());                                               \
        QVERIFY2((desk)->Start(&error_), qPrintable(error_));                               \
        QVERIFY2((pictures).Load(::x11test::PictureDir(), &error_), qPrintable(error_));    \
    } while (false)

// The desk CTest asked for, on a screen of `screen` device pixels.
DeskChoice DeskFromEnvironment(QSize screen = {1280, 1024}, int scale = 1);

bool WaitForShot(const Desk& desk, const DeskWindow& field, const std::function<bool(const FieldShot&)>& condition,
                 int timeoutMs, FieldShot* last, QString* error);

// The field up with no box over it.
std::optional<DeskWindow> WaitForField(Desk& desk, int timeoutMs, QString* error);
// A box up that is not `previous`; *also gets what else was up then.
std::optional<DeskWindow> WaitForBox(Desk& desk, int timeoutMs, QString* error, quint64 previous = 0,
                                     GameWindows* also = nullptr);
// As a person answers a box: waits until it has the keyboard (a person
// sees which window has it), presses `key`, and waits until it has gone.
bool Answer(Desk& desk, const DeskWindow& box, const QString& key, QString* error);

// A desk that places windows late first shows a window where the game
// put it (or at the screen's corner) and moves and frames it a moment
// later, later still on a busy machine: this is `field` where it has come
// to rest, the same place and frame for half a second and three looks. On
// any other desk the first look is the place.
DeskWindow Settled(const Desk& desk, DeskWindow field);

// Starts the game and waits for its field to show the man at the top, the
// man.bmp picture exact at the desk's scale.
struct StartedOnDesk {
    DeskWindow field;
    FieldShot first;
    qint64 shownAtMs = 0;  // on the clock given to StartGame, when the field first showed
};
bool StartGame(Desk& desk, const Pictures& pictures, StartedOnDesk* started, QString* error,
               const QStringList& env = {}, const QElapsedTimer* clock = nullptr, const GameCopy* copy = nullptr);

// Whether the screen shows the box drawn: a light face with dark writing.
bool BoxDrawn(const Desk& desk, const DeskWindow& box, QString* why);

struct RoundOnDesk {
    int openLane = -1;  // read off the screen when the bins came
    int steeredTo = x11test::layout::kMiddleLane;
    DeskWindow box;  // the box that followed the landing
    bool fieldUpWithBox = false;
    bool boxHasKeyboard = false;
    QString boxNotDrawn;             // why the box did not look drawn, if it did not
    std::optional<ManSighting> man;  // what the field showed of him under that box
    FieldShot shotWithBox;
    bool Won() const { return box.title == QStringLiteral("Tumblewick"); }
    int ManLane() const { return man ? x11test::layout::LaneAt(man->box.x()) : -1; }
};

// From a field showing the man at the top: waits for the bins, reads the
// open lane, steers at once to target(openLane), and waits for the box
// that follows the landing, reading the field under it.
bool PlayRound(Desk& desk, const Pictures& pictures, const DeskWindow& field, const std::function<int(int)>& target,
               RoundOnDesk* round, QString* error);

// Rounds played from *field until one is lost (steered away from the open
// bin) or won (steered over it). The steering key may land too late, so a
// round that went the other way is answered and the next one played; *round
// is the round that went the wanted way.
bool LoseRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error);
bool WinRound(Desk& desk, const Pictures& pictures, DeskWindow* field, RoundOnDesk* round, QString* error);

struct BoxOnDesk {
    DeskWindow box;
    bool fieldUp = false;
};
// Answers `first` with firstKey and every later box with Return until a
// new field shows with no box; *later gets the later boxes in order.
bool GoOnToNextRound(Desk& desk, const DeskWindow& first, const QString& firstKey, QList<BoxOnDesk>* later,
                     DeskWindow* field, QString* error);

}  // namespace harness
