// SPDX-License-Identifier: MIT
#include "host/qt/widgets/field_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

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

void FieldWidget::ShowChanges() {
    if (!form_) return;
    const std::vector<QRect>& changed = damage_.Take(*form_);
    // Before its first paint there is nothing on the screen to mend: that
    // paint draws the whole field.
    if (changed.empty() || !painted_) return;
    repaint(FieldDamage::RegionOf(changed));
}

void FieldWidget::Detach() {
    form_ = nullptr;
    events_ = nullptr;
}

void FieldWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing a window only asks the desktop for it; it is up once Qt hears
    // the window is exposed. That may take a while on a busy machine.
    if (!saidOnScreen_ && windowHandle()) windowHandle()->installEventFilter(this);
}

bool FieldWidget::eventFilter(QObject* watched, QEvent* event) {
    // Asked once the expose has been handled: the window counts as exposed
    // only then, and a field Qt painted before it was exposed is not
    // painted again for it.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        QTimer::singleShot(0, this, [this] { SayIfOnScreen(); });
    return QWidget::eventFilter(watched, event);
}

void FieldWidget::SayIfOnScreen() {
    if (saidOnScreen_ || !windowHandle() || !windowHandle()->isExposed()) return;
    saidOnScreen_ = true;
    windowHandle()->removeEventFilter(this);
    if (events_) events_->OnScreen(*this);
}

void FieldWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!form_) {  // unloaded: the back colour it last had, and nothing on it
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // The first paint draws the whole field, and all of it is current from
    // then on; every later one draws what Qt asks for: what changed after a
    // handler, or all of it at a new size or device pixel ratio. Each
    // rectangle of the region is drawn clipped to itself (see FieldPainter).
    if (!painted_) {
        painted_ = true;
        damage_.Take(*form_);
    }
    parts_.assign(event->region().begin(), event->region().end());
    painter_.PaintBoxes(painter, *form_, parts_, FieldPainter::BoxClip::EachBox);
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
