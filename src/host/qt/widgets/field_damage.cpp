// SPDX-License-Identifier: MIT
#include "host/qt/widgets/field_damage.h"

#include <algorithm>
#include <variant>

#include "host/qt/widgets/field_painter.h"
#include "host/qt/widgets/geometry.h"

namespace host::qt {

// The picture is compared by the address of its native image, not by its pixels. With an empty box
// the other fields keep their defaults, so a hidden control that changes colour or picture still
// compares equal.
FieldDamage::Look FieldDamage::LookOf(const Image& image, const QRect& box) {
    Look look{.drawn = box};
    if (box.isEmpty()) return look;
    look.picture = image.Picture().native.get();
    return look;
}

FieldDamage::Look FieldDamage::LookOf(const Shape& shape, const QRect& box) {
    Look look{.drawn = box};
    if (box.isEmpty()) return look;
    look.border = shape.BorderColor;
    look.fill = shape.FillColor;
    look.fillSolid = shape.FillSolid;
    return look;
}

FieldDamage::Look FieldDamage::LookOf(const Label& label, const QRect& box) {
    Look look{.drawn = box};
    if (box.isEmpty()) return look;
    look.caption = label.Caption;
    look.fore = label.ForeColor;
    look.back = label.BackColor;
    return look;
}

const std::vector<QRect>& FieldDamage::Take(const Form& form) {
    const std::vector<Form::Painted>& order = form.PaintOrder();
    changed_.clear();
    // On the first call shownBackColor_ holds no value and so differs from every colour, which
    // makes that call report the whole field.
    const bool wholeField = shownBackColor_ != form.BackColor || shown_.size() != order.size();
    if (wholeField) {
        changed_.emplace_back(QPoint(0, 0), InnerSizeOf(form));
        shown_.resize(order.size());
    }
    PaintedBoxesOf(form, &boxes_);
    // Looks are matched by position in the paint order. The loop runs for a whole-field change
    // too, because shown_ must be current for the next call.
    for (std::size_t i = 0; i < order.size(); ++i) {
        Look now = std::visit([&](const auto* control) { return LookOf(*control, boxes_[i]); }, order[i]);
        Look& before = shown_[i];
        if (now == before) continue;
        if (!wholeField) {
            // A square moving from x = 10 to x = 13 gives both boxes, one recoloured in place
            // gives one, and one just hidden gives only its old box.
            if (!before.drawn.isEmpty()) changed_.push_back(before.drawn);
            if (!now.drawn.isEmpty() && now.drawn != before.drawn) changed_.push_back(now.drawn);
        }
        before = std::move(now);
    }
    shownBackColor_ = form.BackColor;
    // Top to bottom, so most of them join a region at its end.
    std::sort(changed_.begin(), changed_.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    return changed_;
}

// Overlapping boxes merge here, so shared pixels count once.
QRegion FieldDamage::RegionOf(const std::vector<QRect>& boxes) {
    QRegion region;
    for (const QRect& box : boxes) region += box;
    return region;
}

}  // namespace host::qt
