// SPDX-License-Identifier: MIT
#pragma once
// Answers message boxes from inside their wait, the way a player would:
// once a box is shown, it is looked at and handed to the test's answer. WhenBoxWaits answers the next box once; a Player
// answers every box for as long as it lives, and looks at the field between
// boxes.
#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace testing {

// What a box showed the player.
struct SeenBox {
    QString text, title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::Question;
    bool iconPixmapEmpty = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    QColor background, textColour;
    QStringList buttonsWithPictures;  // the texts of the buttons that carry an icon
};

SeenBox Look(QMessageBox& box);

// The message box waiting for the player now, if any.
QMessageBox* WaitingBox();

struct BoxWatch {
    bool seen = false;     // the box came up and was handed to `answer`
    bool rescued = false;  // nothing answered it in time: it was rejected to end the wait
};

// `delayMs` after the box comes up, `answer` runs; if the box is still
// there `rescueMs` after that, it is rejected so a broken test fails rather
// than hangs.
std::shared_ptr<BoxWatch> WhenBoxWaits(std::function<void(QMessageBox&)> answer, int delayMs = 0, int rescueMs = 3000);

// Plays from inside the event loop: every few milliseconds it answers a
// waiting box it has not answered yet, with the key that picks the button
// `answer` chose (Enter for the default button, N for the other: No), or
// else calls `watchField`.
class Player {
public:
    std::function<QMessageBox::StandardButton(const SeenBox&, QMessageBox&)> answer;
    std::function<void()> watchField;
    std::vector<SeenBox> boxes;  // every box answered, in order

    Player();

private:
    void LookAround();
    QTimer poll_;
};

}  // namespace testing
