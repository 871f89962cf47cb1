// SPDX-License-Identifier: MIT
// Every load of the field: apply the outcome of the round before, then lay
// out the next round while the window is still hidden.
#include <string>

#include "field/form1.h"

namespace tumblewick {

using host::False;
using host::True;

void Form1::Form_Load() {
    // Centre the window on the screen, by its outer size.
    Me().Top = (host_.ScreenHeight() - Me().Height) / 2.0;
    Me().Left = (host_.ScreenWidth() - Me().Width) / 2.0;

    m_.UpdateLevel(m_.Level);  // may end the game here
    m_.UpdateLives(m_.Lives);
    if (m_.Lives == 0) {
        host_.MsgBox("You lost all your lives.", host::kOkOnly, "Tumblewick!");
        m_.Level = 1;
    }

    // Rest the flags: any later load counts as a lost round unless the
    // won-round path says otherwise first.
    m_.RoundWon = False;
    m_.RoundLost = True;

    host_.Randomize();
    Me().imgBarrel.Width = ManWidth;
    Me().lblLives.Caption = "Lives  x  " + std::to_string(m_.Lives);
    Me().imgBarrel.Left = (Me().ScaleWidth - Me().imgBarrel.Width) / 2.0;
    Me().imgTrash1.Left = (Me().ScaleWidth - Me().imgTrash1.Width) / 2.0;
}

}  // namespace tumblewick
