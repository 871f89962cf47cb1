// SPDX-License-Identifier: MIT
#include "host/form.h"

#include <algorithm>

namespace host {

// Turns a window's design into live properties and its rows into live controls, keeping plain
// pointers to the controls. Each one placed joins the timers or the paint list in design order;
// FormsHost::LoadField then calls FinishPlacing, which turns the paint list back to front.
Form::Form(const WindowDesign& d)
    : Caption(d.caption), BackColor(d.backColor), BorderStyle(d.borderStyle), MaxButton(d.maxButton),
      MinButton(d.minButton), KeyPreview(d.keyPreview), Width(d.outerWidth), Height(d.outerHeight),
      ScaleWidth(static_cast<Single>(d.scaleWidth)), ScaleHeight(static_cast<Single>(d.scaleHeight)) {}

template <class Control>
static void PlaceBox(Control& c, const ControlDesign& row) {
    c.Left = row.left;
    c.Top = row.top;
    c.Width = row.width;
    c.Height = row.height;
    c.Visible = row.visible;
}

void Form::Place(Timer& t, const ControlDesign& row) {
    // The interval goes in first, because switching the timer on books its due time as now plus
    // Interval.
    t.Interval = row.interval;
    t.Enabled = row.enabled;
    timers_.push_back(&t);
}

void Form::Place(Image& i, const ControlDesign& row, const Picture& picture) {
    i.SetPicture(picture);
    PlaceBox(i, row);  // the design box wins over the picture's own size
    paintOrder_.push_back(&i);
}

void Form::Place(Shape& s, const ControlDesign& row) {
    PlaceBox(s, row);
    s.ShapeKind = row.shape;
    s.BorderColor = row.borderColor;
    s.FillColor = row.fillColor;
    s.FillSolid = row.fillSolid;
    paintOrder_.push_back(&s);
}

void Form::Place(Label& l, const ControlDesign& row) {
    PlaceBox(l, row);
    l.Caption = std::string(row.caption);
    l.BackColor = row.backColor;
    l.ForeColor = row.foreColor;
    paintOrder_.push_back(&l);
}

void Form::FinishPlacing() {
    // A second reversal would undo the first: A, B, C becomes C, B, A and must stay so.
    if (paintOrderReversed_) return;
    std::reverse(paintOrder_.begin(), paintOrder_.end());
    paintOrderReversed_ = true;
}

}  // namespace host
