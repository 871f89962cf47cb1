// SPDX-License-Identifier: MIT
#include "host/qt/boxes/message_box.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "host/qt/boxes/box_buttons.h"
#include "host/qt/boxes/box_keys.h"
#include "host/qt/boxes/box_modality.h"
#include "host/qt/boxes/keyboard_on_box.h"
#include "host/qt/boxes/title_room.h"

namespace host::qt {

namespace {

// The lower bits choose the buttons; anything above them (an icon, a
// default button) is not drawn.
bool AsksYesOrNo(BoxButtons buttons) { return (buttons & 0x7) == kYesNo; }

QString PlainLines(const std::string& text) {
    QString lines = QString::fromStdString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar('\r'), QChar('\n'));
    return lines;
}

// Shows the box and returns once it is answered or taken down.
void WaitForAnswer(QMessageBox& box, BoxModality modality) {
    // Not exec(): it would make the box modal in Qt's eyes whatever it was
    // told, and it ends when the box is hidden, which is not an answer (the
    // box may be shown anew to come back in front: keyboard_on_box.h). Under Qt's
    // modality the box is modal from being shown.
    if (modality == BoxModality::KeptByHost) KeepModalByHost(box);
    QEventLoop wait;
    QObject::connect(&box, &QDialog::finished, &wait, &QEventLoop::quit);
    box.show();
    // An answer that came while the box was being shown has ended the wait
    // before it began.
    if (box.isVisible()) wait.exec();
}

}  // namespace

BoxAnswer AskPlayer(const MessageBoxRequest& request, QWidget* parent, BoxModality modality,
                    QPointer<QMessageBox>& open) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setTextFormat(Qt::PlainText);  // a program's text is never markup
    box.setText(PlainLines(request.text));
    // A QMessageBox starts out application modal. Set before the frame's
    // buttons are: QMessageBox's setWindowModality sets the window's flags
    // anew.
    box.setWindowModality(modality == BoxModality::KeptByQt ? Qt::ApplicationModal : Qt::NonModal);

    // The program's boxes carry words only, never the green and red pictures
    // a desktop's theme may dress Yes and No in.
    QPushButton* yes = nullptr;
    if (AsksYesOrNo(request.buttons)) {
        yes = AddPlainButton(box, QMessageBox::Yes);
        AddPlainButton(box, QMessageBox::No);
        box.setDefaultButton(yes);
        AnswerOnlyByButton(box);
    } else {
        QPushButton* ok = AddPlainButton(box, QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }

    MakeRoomForTitle(box);
    TakeOnlyFreshKeys(box);
    KeepKeyboardOnBox(box);
    open = &box;
    WaitForAnswer(box, modality);
    open = nullptr;

    if (!yes) return kAnswerOk;
    return box.clickedButton() == yes ? kAnswerYes : kAnswerNo;
}

}  // namespace host::qt
