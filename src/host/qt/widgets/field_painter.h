// SPDX-License-Identifier: MIT
#pragma once
// Draws a field as it stands: the window's back colour, then every visible
// control back to front. Kept apart from the widget so the same drawing can
// go to any paint device, at any device pixel ratio.
//
// Every control is a plain rectangle of pixels (a picture, a square or
// rectangle, a label's box), so a part of the field is drawn by cutting
// each of them to that part, and every fill and copy takes Qt's plain
// rectangle path. A painter on a window already clips to the whole region
// being painted, which sends every fill down Qt's slow path for a clip of
// many rectangles; there each part is clipped to itself, a clip of one
// rectangle, which keeps the plain path.
#include <string>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "host/form.h"
#include "host/picture.h"

namespace host::qt {

// Where a control's pixels land, in logical pixels: what painting it
// covers, and so what has to be painted again when it moves or changes.
QRect PaintedBoxOf(const Image& image);
QRect PaintedBoxOf(const Shape& shape);
QRect PaintedBoxOf(const Label& label);
// The painted box of every control of `form` in paint order, an empty one
// for a control hidden, into *boxes (its storage kept from call to call):
// what the damage compares and the painter cuts, worked out the one way.
void PaintedBoxesOf(const Form& form, std::vector<QRect>* boxes);

class FieldPainter {
public:
    // The whole field.
    void PaintAll(QPainter& painter, const Form& form);
    // Only these boxes of it, each exactly as the whole would be there;
    // nothing outside them is touched. A painter that already clips (a
    // window's, in its paint) is best told to clip each box to itself.
    enum class BoxClip { None, EachBox };
    void PaintBoxes(QPainter& painter, const Form& form, const std::vector<QRect>& boxes, BoxClip clip = BoxClip::None);

private:
    // A label's box as last drawn: laying its text out again for every
    // star that passes behind it would cost more than the rest of a tick.
    struct DrawnLabel {
        const Label* label = nullptr;
        std::string caption;
        Colour fore = 0;
        Colour back = 0;
        QSize size;
        qreal ratio = 0;
        QFont font;
        QImage pixels;
    };
    const QImage& LabelPixels(const Label& label, QSize size, qreal ratio);
    void PaintLabel(QPainter& painter, const Label& label, const QRect& box, const QRect& part);

    std::vector<DrawnLabel> labels_;
    std::vector<QRect> controlBoxes_;  // in paint order, for the boxes of one call
};

// The whole field, once.
void PaintField(QPainter& painter, const Form& form);

}  // namespace host::qt
