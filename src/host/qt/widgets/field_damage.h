// SPDX-License-Identifier: MIT
#pragma once
// What of a field has to be painted again since it was last shown: the old
// and the new place of every control that moved, changed, showed or hid,
// and the whole window when its back colour changed. A star tick moves ten
// 9 x 9 squares; repainting and pushing the whole field for that would send
// the screen about ninety times the pixels that changed.
#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QRegion>

#include "host/form.h"
#include "host/picture.h"

namespace host::qt {

class FieldDamage {
public:
    // The boxes, in the window's logical pixels, where the field as it
    // stands differs from how it stood at the last call, top to bottom: the
    // old and the new box of each control that changed. The first call gives
    // the whole field. Good until the next call.
    const std::vector<QRect>& Take(const Form& form);
    // The same boxes as one region.
    static QRegion RegionOf(const std::vector<QRect>& boxes);

private:
    // Everything about a control that shows on the screen.
    struct Look {
        QRect drawn;  // where its pixels land; empty when it draws nothing
        const NativeImage* picture = nullptr;
        Colour border = 0;
        Colour fill = 0;
        bool fillSolid = false;
        std::string caption;
        Colour fore = 0;
        Colour back = 0;

        bool operator==(const Look&) const = default;
    };
    // A control's look, drawn at `box` (PaintedBoxesOf's; empty for one
    // that draws nothing, whose colours and picture then show nowhere).
    static Look LookOf(const Image& image, const QRect& box);
    static Look LookOf(const Shape& shape, const QRect& box);
    static Look LookOf(const Label& label, const QRect& box);

    std::vector<Look> shown_;   // in paint order
    std::vector<QRect> boxes_;  // each control's painted box now, in paint order
    std::vector<QRect> changed_;
    std::optional<Colour> shownBackColor_;
};

}  // namespace host::qt
