// SPDX-License-Identifier: MIT
#include "host/qt/widgets/field_painter.h"

#include <algorithm>
#include <memory>
#include <variant>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "host/qt/widgets/geometry.h"

namespace host::qt {

namespace {

// The labels' face: small, and drawn in whole pixels like everything else
// on the field.
QFont LabelFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void Paint(QPainter& painter, const Image& image) {
    const Picture& picture = image.Picture();
    // A picture some other backend made carries nothing Qt can draw.
    if (picture.IsEmpty() || !picture.native) return;
    const QImage& drawn = picture.native->image;
    // Drawn at its own size whatever the box says; with smoothing left off a
    // higher device pixel ratio repeats each picture pixel instead of
    // blending it with its neighbours.
    const QRect target(BoxOf(image).topLeft(), QSize(picture.widthPixels, picture.heightPixels));
    painter.drawImage(target, drawn);
}

void Paint(QPainter& painter, const Shape& shape) {
    QRect box = BoxOf(shape);
    if (shape.ShapeKind == Shape::Kind::Square) {
        // A square shape keeps to the middle of a box that is not square.
        const int side = std::min(box.width(), box.height());
        box = QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
    }
    if (box.width() <= 0 || box.height() <= 0) return;

    if (shape.FillSolid && box.width() > 2 && box.height() > 2)
        painter.fillRect(box.adjusted(1, 1, -1, -1), ToQColor(shape.FillColor));

    // The outline is the box's own outermost ring of pixels, filled rather
    // than stroked so no pen geometry can put it half a pixel off.
    const QColor border = ToQColor(shape.BorderColor);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), border);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), border);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), border);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), border);
}

void Paint(QPainter& painter, const Label& label) {
    const QRect box = BoxOf(label);
    if (box.width() <= 0 || box.height() <= 0) return;
    painter.fillRect(box, ToQColor(label.BackColor));
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(ToQColor(label.ForeColor));
    painter.setFont(LabelFont());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(label.Caption));
    painter.restore();
}

}  // namespace

void PaintField(QPainter& painter, const Form& form) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(QRect(QPoint(0, 0), InnerSizeOf(form)), ToQColor(form.BackColor));
    for (const Form::Painted& painted : form.PaintOrder())
        std::visit(
            [&painter](const auto* control) {
                if (control->Visible) Paint(painter, *control);
            },
            painted);
    painter.restore();
}

}  // namespace host::qt
