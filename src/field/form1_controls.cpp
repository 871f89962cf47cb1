// SPDX-License-Identifier: MIT
#include "field/form1_controls.h"

namespace tumblewick {

Form1Controls::Form1Controls(host::FormsHost& host)
    : host::Form(Form1DesignTable().window), tmrEnd(host), tmrShow(host), tmrfall(host) {
    // In design order: the order controls are placed in is the paint order.
    const Form1Design& d = Form1DesignTable();
    Place(tmrEnd, d.tmrEnd);
    Place(tmrShow, d.tmrShow);
    Place(tmrfall, d.tmrfall);
    Place(imgBarrel, d.imgBarrel, host.DesignPicture(d.imgBarrel.picture));
    Place(shpPause, d.shpPause);
    Place(lblLives, d.lblLives);
    Place(imgTrash3, d.imgTrash3, host.DesignPicture(d.imgTrash3.picture));
    Place(imgTrash2, d.imgTrash2, host.DesignPicture(d.imgTrash2.picture));
    Place(imgTrash1, d.imgTrash1, host.DesignPicture(d.imgTrash1.picture));
    for (int index = kStarCount - 1; index >= 0; --index) Place(shpStar[index], d.shpStar[index]);
}

}  // namespace tumblewick
