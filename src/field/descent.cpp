// SPDX-License-Identifier: MIT
// After the reveal the man drops a step every tick, faster at higher levels,
// and the tick on which he passes the landing line decides the round.
#include <string>

#include "field/form1.h"
#include "game/settings.h"
#include "tumblewick/picture_names.h"

namespace tumblewick {

using host::False;
using host::True;

void Form1::tmrEnd_Timer() {
    Me().tmrfall.Enabled = false;  // from now on the drop moves the stars itself
    RerollStars();
    Me().imgBarrel.Top = (Me().imgBarrel.Top + 1000.0) + static_cast<Integer>(m_.Level * 10);
    if (!(Me().imgBarrel.Top > LandingTop)) return;

    Me().imgBarrel.Top = LandingTop;
    RerollStars();
    if (Me().imgTrash1.Left == Me().imgBarrel.Left)
        RoundWonPath();
    else
        RoundLostPath();
    // By now this is the next round's field, whose drop timer is already off.
    Me().tmrEnd.Enabled = false;
}

// Landed in the open bin.
void Form1::RoundWonPath() {
    host_.MsgBox("Congatulations!  You win!", host::kOkOnly, "Tumblewick");
    m_.RoundWon = True;
    m_.RoundLost = False;
    host_.UnloadField();
    const Integer next = static_cast<Integer>(m_.Level + 1);
    const host::BoxAnswer answer =
        host_.MsgBox("Level " + std::to_string(next) + ".  Ready?", host::kYesNo, "Tumblewick!");
    if (answer != host::kAnswerYes) host_.End();
    host_.LoadField();  // the setup raises the level, or ends a beaten game
    host_.ShowField();
}

// Landed on a closed bin.
void Form1::RoundLostPath() {
    Me().imgBarrel.Top = Me().imgBarrel.Top + 500;  // he sinks into it
    Me().imgBarrel.SetPicture(host_.LoadPicture(PictureFolder(host_) + "/" + pictures::dancing2));
    const host::BoxAnswer again = host_.MsgBox("You lost.  Play again?", host::kYesNo, "Tumblewick!");
    host_.UnloadField();

    // Read the picture first; touching the man then loads the field again,
    // and its setup charges this lost round, so the loss counts even when
    // the player declines to go on.
    const host::Picture dancing = host_.LoadPicture(PictureFolder(host_) + "/" + pictures::dancing);
    Me().imgBarrel.SetPicture(dancing);
    Me().imgBarrel.Top = ManStartTop;
    if (again != host::kAnswerYes) host_.End();

    // Yes and No both go on from here.
    host_.MsgBox("Level " + std::to_string(m_.Level) + ".  Ready?", host::kYesNo, "Tumblewick!");
    host_.LoadField();  // already loaded: the setup does not run twice
    host_.ShowField();
}

}  // namespace tumblewick
