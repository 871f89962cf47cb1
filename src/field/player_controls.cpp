// SPDX-License-Identifier: MIT
// The player's two controls: the arrow keys steer between three lanes, and
// P pauses until the player says OK.
#include "field/form1.h"
#include "host/keys.h"

namespace tumblewick {

namespace {
using host::kKeyLeft;
using host::kKeyRight;
constexpr Integer kCharP = 80;
constexpr Integer kCharSmallP = 112;
}  // namespace

void Form1::Form_KeyDown(Integer KeyCode, Integer /*Shift: makes no difference*/) {
    const host::Single left = Me().imgBarrel.Left;
    // The limits sit between the lanes, so he never leaves the outer two.
    if (KeyCode == kKeyLeft && left > SteerLeftWhileRightOf) Me().imgBarrel.Left = host::Single(left - LaneStep);
    if (KeyCode == kKeyRight && left < SteerRightWhileLeftOf) Me().imgBarrel.Left = host::Single(left + LaneStep);
}

void Form1::Form_KeyPress(Integer KeyAscii) {
    if (KeyAscii != kCharP && KeyAscii != kCharSmallP) return;

    Me().tmrfall.Enabled = false;
    Me().tmrShow.Enabled = false;
    Me().tmrEnd.Enabled = false;
    Me().shpPause.Height = Me().ScaleHeight;
    Me().shpPause.Width = Me().ScaleWidth;
    Me().shpPause.Top = 0;
    Me().shpPause.Left = 0;
    Me().shpPause.Visible = true;

    host_.MsgBox("Paused.  Click ''OK'' to continue.", host::kOkOnly, "Tumblewick!");

    // The drop is not switched back on: the reveal comes again five seconds
    // from now, deals the bins afresh and restarts the drop from here.
    Me().tmrfall.Enabled = true;
    Me().tmrShow.Enabled = true;
    Me().shpPause.Height = 0;
    Me().shpPause.Width = 0;
    Me().shpPause.Top = 0;
    Me().shpPause.Left = 0;
    Me().shpPause.Visible = false;
}

}  // namespace tumblewick
