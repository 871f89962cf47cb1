// SPDX-License-Identifier: MIT
#pragma once
// What the field's window shows on the screen right now: the platform's
// copy of it, not a fresh drawing of the model.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

namespace testing {

inline QImage OnScreen(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace testing
