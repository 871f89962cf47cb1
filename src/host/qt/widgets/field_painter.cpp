// SPDX-License-Identifier: MIT
#include "host/qt/widgets/field_painter.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>

#include <QGuiApplication>
#include <QString>

#include "host/qt/widgets/geometry.h"
#include "host/qt/widgets/native_image.h"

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

// The device pixel ratio the painter draws at.
qreal RatioOf(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

void Fill(QPainter& painter, const QRect& rect, const QRect& part, const QColor& colour) {
    const QRect cut = rect & part;
    if (!cut.isEmpty()) painter.fillRect(cut, colour);
}

void PaintPart(QPainter& painter, const Image& image, const QRect& box, const QRect& part) {
    const QImage& drawn = image.Picture().native->image;
    // Drawn at its own size whatever the control's box says; with smoothing
    // left off a higher device pixel ratio repeats each picture pixel
    // instead of blending it with its neighbours.
    const QRect cut = box & part;
    painter.drawImage(cut, drawn, cut.translated(-box.topLeft()));
}

void PaintPart(QPainter& painter, const Shape& shape, const QRect& box, const QRect& part) {
    // The outline is the box's own outermost ring of pixels, filled rather
    // than stroked so no pen geometry can put it half a pixel off.
    const QColor border = ToQColor(shape.BorderColor);
    if (!shape.FillSolid || box.width() <= 2 || box.height() <= 2) {
        Fill(painter, QRect(box.left(), box.top(), box.width(), 1), part, border);
        Fill(painter, QRect(box.left(), box.bottom(), box.width(), 1), part, border);
        Fill(painter, QRect(box.left(), box.top(), 1, box.height()), part, border);
        Fill(painter, QRect(box.right(), box.top(), 1, box.height()), part, border);
        return;
    }
    // Solid: the whole box in the border colour, the inside over it.
    Fill(painter, box, part, border);
    Fill(painter, box.adjusted(1, 1, -1, -1), part, ToQColor(shape.FillColor));
}

}  // namespace

QRect PaintedBoxOf(const Image& image) {
    const Picture& picture = image.Picture();
    // A picture some other backend made carries nothing Qt can draw.
    if (picture.IsEmpty() || !picture.native) return {};
    return QRect(BoxOf(image).topLeft(), QSize(picture.widthPixels, picture.heightPixels));
}

QRect PaintedBoxOf(const Shape& shape) {
    QRect box = BoxOf(shape);
    if (shape.ShapeKind == Shape::Kind::Square) {
        // A square shape keeps to the middle of a box that is not square.
        const int side = std::min(box.width(), box.height());
        box = QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
    }
    return box.isValid() ? box : QRect();
}

QRect PaintedBoxOf(const Label& label) {
    const QRect box = BoxOf(label);
    return box.isValid() ? box : QRect();
}

void PaintedBoxesOf(const Form& form, std::vector<QRect>* boxes) {
    boxes->clear();
    for (const Form::Painted& painted : form.PaintOrder())
        boxes->push_back(std::visit(
            [](const auto* control) { return control->Visible ? PaintedBoxOf(*control) : QRect(); }, painted));
}

const QImage& FieldPainter::LabelPixels(const Label& label, QSize size, qreal ratio) {
    const QFont font = LabelFont();
    auto drawn = std::find_if(labels_.begin(), labels_.end(), [&](const DrawnLabel& d) { return d.label == &label; });
    if (drawn == labels_.end()) drawn = labels_.insert(labels_.end(), DrawnLabel{.label = &label});
    if (drawn->caption == label.Caption && drawn->fore == label.ForeColor && drawn->back == label.BackColor &&
        drawn->size == size && drawn->ratio == ratio && drawn->font == font && !drawn->pixels.isNull())
        return drawn->pixels;

    drawn->caption = label.Caption;
    drawn->fore = label.ForeColor;
    drawn->back = label.BackColor;
    drawn->size = size;
    drawn->ratio = ratio;
    drawn->font = font;
    drawn->pixels = QImage(size * ratio, QImage::Format_RGB32);
    drawn->pixels.setDevicePixelRatio(ratio);
    QPainter painter(&drawn->pixels);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect box(QPoint(0, 0), size);
    painter.fillRect(box, ToQColor(label.BackColor));
    painter.setPen(ToQColor(label.ForeColor));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(label.Caption));
    return drawn->pixels;
}

void FieldPainter::PaintLabel(QPainter& painter, const Label& label, const QRect& box, const QRect& part) {
    const qreal ratio = RatioOf(painter);
    const QImage& pixels = LabelPixels(label, box.size(), ratio);
    const QRect cut = box & part;
    const QRectF source(QPointF(cut.topLeft() - box.topLeft()) * ratio, QSizeF(cut.size()) * ratio);
    painter.drawImage(QRectF(cut), pixels, source);
}

void FieldPainter::PaintAll(QPainter& painter, const Form& form) {
    PaintBoxes(painter, form, {QRect(QPoint(0, 0), InnerSizeOf(form))});
}

void FieldPainter::PaintBoxes(QPainter& painter, const Form& form, const std::vector<QRect>& boxes, BoxClip clip) {
    const std::vector<Form::Painted>& order = form.PaintOrder();
    PaintedBoxesOf(form, &controlBoxes_);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect field(QPoint(0, 0), InnerSizeOf(form));
    const QColor back = ToQColor(form.BackColor);
    for (const QRect& wanted : boxes) {
        const QRect part = wanted & field;
        if (part.isEmpty()) continue;
        if (clip == BoxClip::EachBox) painter.setClipRect(part);
        painter.fillRect(part, back);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const QRect& box = controlBoxes_[i];
            if (box.isEmpty() || !box.intersects(part)) continue;
            std::visit(
                [&](const auto* control) {
                    using Control = std::remove_cvref_t<decltype(*control)>;
                    if constexpr (std::is_same_v<Control, Label>)
                        PaintLabel(painter, *control, box, part);
                    else
                        PaintPart(painter, *control, box, part);
                },
                order[i]);
        }
    }
    painter.restore();
}

void PaintField(QPainter& painter, const Form& form) { FieldPainter().PaintAll(painter, form); }

}  // namespace host::qt
