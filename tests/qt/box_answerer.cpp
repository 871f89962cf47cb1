// SPDX-License-Identifier: MIT
#include "box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace testing {

namespace {

// Answers boxes from timers, so a test can arm an answer before the call that blocks on the box.
// WhenBoxWaits starts a chain of single shots in Poll, which hands over the box that WaitingBox
// finds and later rejects it if it still exists, noting both in the shared BoxWatch. A Player
// polls on a repeating timer instead, records what Look saw and answers with a key.
constexpr int kPollMs = 5;
constexpr int kGiveUpMs = 5000;
constexpr char kAnswered[] = "answered by the test";

void Poll(std::shared_ptr<BoxWatch> watch, std::function<void(QMessageBox&)> answer, int delayMs, int rescueMs,
          std::shared_ptr<QElapsedTimer> since) {
    QMessageBox* box = WaitingBox();
    if (!box) {
        // With no box after 5000 ms the chain ends and `seen` stays false, which is how the caller
        // can tell.
        if (since->elapsed() > kGiveUpMs) return;
        QTimer::singleShot(kPollMs, [=] { Poll(watch, answer, delayMs, rescueMs, since); });
        return;
    }
    QPointer<QMessageBox> waiting(box);
    QTimer::singleShot(delayMs, [=] {
        // The box may be destroyed during the delay; the QPointer is then null and `seen` stays
        // false.
        if (!waiting) return;
        watch->seen = true;
        answer(*waiting);
        QTimer::singleShot(rescueMs, [=] {
            if (!waiting) return;
            watch->rescued = true;
            waiting->reject();
        });
    });
}

}  // namespace

SeenBox Look(QMessageBox& box) {
    SeenBox seen;
    seen.text = box.text();
    seen.title = box.windowTitle();
    seen.buttons = box.standardButtons();
    seen.defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
    seen.icon = box.icon();
    seen.iconPixmapEmpty = box.iconPixmap().isNull();
    seen.modality = box.windowModality();
    seen.parent = box.parentWidget();
    seen.background = box.palette().color(QPalette::Window);
    seen.textColour = box.palette().color(QPalette::WindowText);
    for (QAbstractButton* button : box.buttons())
        if (!button->icon().isNull()) seen.buttonsWithPictures << button->text();
    return seen;
}

QMessageBox* WaitingBox() {
    // The program shows one box at a time. Qt calls it the application's
    // modal widget only where Qt keeps it modal.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
    return nullptr;
}

std::shared_ptr<BoxWatch> WhenBoxWaits(std::function<void(QMessageBox&)> answer, int delayMs, int rescueMs) {
    auto watch = std::make_shared<BoxWatch>();
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    // Nothing runs before the event loop turns, so the caller has the watch before `answer` can be
    // called.
    QTimer::singleShot(0, [=] { Poll(watch, answer, delayMs, rescueMs, since); });
    return watch;
}

Player::Player() {
    poll_.setInterval(2);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { LookAround(); });
    poll_.start();
}

void Player::LookAround() {
    if (QMessageBox* box = WaitingBox()) {
        if (box->property(kAnswered).toBool()) return;
        // Marked before `answer` runs, so a tick from an event loop inside it does not take the
        // same box twice.
        box->setProperty(kAnswered, true);
        boxes.push_back(Look(*box));
        const auto button = answer(boxes.back(), *box);
        const bool isDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(button);
        // Sent on a later turn, so this tick can return before the key ends the box; with the box
        // as context, the shot is dropped if the box goes first.
        QTimer::singleShot(0, box, [box, isDefault] { QTest::keyClick(box, isDefault ? Qt::Key_Return : Qt::Key_N); });
        return;
    }
    if (watchField) watchField();
}

}  // namespace testing
