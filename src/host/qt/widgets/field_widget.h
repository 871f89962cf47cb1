// SPDX-License-Identifier: MIT
#pragma once
// The field's window: a top-level widget, framed as the design says, that paints the loaded
// field and hands the player's keys and close requests to whoever listens.
#include <QWidget>

#include "host/form.h"

class QCloseEvent;
class QKeyEvent;
class QPaintEvent;

namespace host::qt {

class FieldWidget;

class FieldEvents {
public:
    virtual void KeyPressed(FieldWidget& window, const QKeyEvent& event) = 0;
    virtual void CloseRequested(FieldWidget& window) = 0;

protected:
    ~FieldEvents() = default;
};

class FieldWidget final : public QWidget {
public:
    FieldWidget(const Form& form, FieldEvents* events);

    // The title follows the field's Caption.
    void FollowCaption();
    // The field has been unloaded: from now on this window draws nothing of
    // it and passes nothing on, while it waits to be deleted.
    void Detach();
    // The field it shows, or none once detached.
    const Form* Field() const { return form_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const Form* form_;
    FieldEvents* events_;
};

}  // namespace host::qt
