// SPDX-License-Identifier: MIT
// Five seconds in: the three bins are dealt to the three lanes at random and
// shown, and the drop begins.
#include "field/form1.h"

namespace tumblewick {

void Form1::tmrShow_Timer() {
    auto draw = [this] { return host::RoundToInteger(host::Floor(static_cast<double>(host_.Rnd()) * 3.0 + 1.0)); };
    Integer BinLeft[4] = {};    // by bin: 1 the open bin, 2 and 3 the closed ones
    Integer DealtBins[3] = {};  // the bins dealt the first and the second place

    Integer d = draw();
    DealtBins[1] = d;
    BinLeft[d] = static_cast<Integer>(LaneLeft[0]);
    while (d == DealtBins[1]) d = draw();
    DealtBins[2] = d;
    BinLeft[d] = static_cast<Integer>(LaneLeft[1]);
    while (d == DealtBins[1] || d == DealtBins[2]) d = draw();
    BinLeft[d] = static_cast<Integer>(LaneLeft[2]);

    Me().imgTrash1.Left = BinLeft[1];
    Me().imgTrash2.Left = BinLeft[2];
    Me().imgTrash3.Left = BinLeft[3];
    Me().imgTrash1.Visible = true;
    Me().imgTrash2.Visible = true;
    Me().imgTrash3.Visible = true;
    Me().tmrShow.Enabled = false;
    Me().tmrEnd.Enabled = true;
}

}  // namespace tumblewick
