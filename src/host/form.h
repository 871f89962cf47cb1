// SPDX-License-Identifier: MIT
#pragma once
// A loaded window: its own properties and the controls built from its design.
// A program derives its window from this and names its controls as members;
// the host only needs the generic lists below to paint and to run timers.
#include <string>
#include <variant>
#include <vector>

#include "host/controls.h"
#include "host/design.h"

namespace host {

class Form {
public:
    using Painted = std::variant<const Image*, const Shape*, const Label*>;

    explicit Form(const WindowDesign& design);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string Caption;
    Colour BackColor;
    Border BorderStyle;
    bool MaxButton, MinButton, KeyPreview;
    Twips Left, Top, Width, Height;  // outer, in twips on the screen
    Single ScaleWidth, ScaleHeight;  // inner area
    bool Visible = false;

    // Back to front: the earlier a control stands in the design, the further
    // in front it is drawn.
    const std::vector<Painted>& PaintOrder() const { return paintOrder_; }
    // In design order, which is also the order timers due together run in.
    const std::vector<Timer*>& Timers() const { return timers_; }

protected:
    // Give each control its design values, in design order.
    void Place(Timer& t, const ControlDesign& row);
    void Place(Image& i, const ControlDesign& row, const Picture& picture);
    void Place(Shape& s, const ControlDesign& row);
    void Place(Label& l, const ControlDesign& row);

private:
    std::vector<Painted> paintOrder_;  // kept front to back while placing
    std::vector<Timer*> timers_;
    bool paintOrderReversed_ = false;
    friend class FormsHost;
    void FinishPlacing();
};

}  // namespace host
