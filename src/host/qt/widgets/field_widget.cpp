// SPDX-License-Identifier: MIT
#include "host/qt/widgets/field_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include "host/qt/widgets/field_painter.h"
#include "host/qt/widgets/geometry.h"
#include "host/qt/widgets/window_frame.h"

namespace host::qt {

FieldWidget::FieldWidget(const Form& form, FieldEvents* events)
    : QWidget(nullptr, FrameFlagsOf(form)), form_(&form), events_(events) {
    if (form.BorderStyle == Border::Sizable) {
        resize(InnerSizeOf(form));
    } else {
        setFixedSize(InnerSizeOf(form));
        new SizeKeeper(this);
        new PlaceKeeper(this);
    }
    // The form's back colour from the start, so the window never flashes
    // the theme's grey before its first paint.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(form.BackColor));
    setPalette(palette);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FollowCaption();
}

void FieldWidget::FollowCaption() {
    if (!form_) return;
    const QString caption = QString::fromStdString(form_->Caption);
    if (windowTitle() != caption) setWindowTitle(caption);
}

void FieldWidget::Detach() {
    form_ = nullptr;
    events_ = nullptr;
}

void FieldWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (form_)
        PaintField(painter, *form_);
    else  // unloaded: the back colour it last had, and nothing on it
        painter.fillRect(rect(), palette().color(QPalette::Window));
}

void FieldWidget::keyPressEvent(QKeyEvent* event) {
    if (!events_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    events_->KeyPressed(*this, *event);
}

void FieldWidget::closeEvent(QCloseEvent* event) {
    if (!events_) {
        event->accept();
        return;
    }
    // The program decides what closing means; when it ends, the field is
    // unloaded and this window goes with it.
    event->ignore();
    events_->CloseRequested(*this);
}

}  // namespace host::qt
