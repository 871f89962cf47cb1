// SPDX-License-Identifier: MIT
#pragma once
// The field's window: a top-level widget, framed as the design says, that paints the loaded
// field and hands the player's keys and close requests to whoever listens.
#include <vector>

#include <QRect>
#include <QWidget>

#include "host/form.h"
#include "host/qt/widgets/field_damage.h"
#include "host/qt/widgets/field_painter.h"

class QCloseEvent;
class QKeyEvent;
class QPaintEvent;
class QShowEvent;

namespace host::qt {

class FieldWidget;

class FieldEvents {
public:
    virtual void KeyPressed(FieldWidget& window, const QKeyEvent& event) = 0;
    virtual void CloseRequested(FieldWidget& window) = 0;
    // The window is on the screen for the first time: the player can see the field.
    virtual void OnScreen(FieldWidget& window) = 0;

protected:
    ~FieldEvents() = default;
};

class FieldWidget final : public QWidget {
public:
    FieldWidget(const Form& form, FieldEvents* events);

    // The title follows the field's Caption.
    void FollowCaption();
    // What changed on the field since it was last shown goes to the screen
    // before this returns. Painted at once rather than at the event loop's
    // next turn: a handler changes the field at most once a tick or a key,
    // so there is nothing to gather, and the loop is spared a wake-up and a
    // pass of its own for each.
    void ShowChanges();
    // The field has been unloaded: from now on this window draws nothing of
    // it and passes nothing on, while it waits to be deleted.
    void Detach();
    // The field it shows, or none once detached.
    const Form* Field() const { return form_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Said once, as soon as the desktop has put the window up.
    void SayIfOnScreen();

    const Form* form_;
    FieldEvents* events_;
    FieldDamage damage_;
    // Paints go straight into the window's backing store, which keeps the
    // field between them: a copy of the field kept here as well would be a
    // second frame's worth of memory (0.6 MB at scale 1, 9.5 MB at 4).
    FieldPainter painter_;
    std::vector<QRect> parts_;  // the rectangles of one paint's region
    bool painted_ = false;
    bool saidOnScreen_ = false;
};

}  // namespace host::qt
