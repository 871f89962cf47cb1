// SPDX-License-Identifier: MIT
#include "host/qt/boxes/box_buttons.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QCommonStyle>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>

namespace host::qt {

namespace {

// The application's own style in every answer the button row asks while a
// button is made, but one: dialog buttons carry no pictures. Only the row
// wears it, and only while the button is added, so nothing is drawn with it.
class WordsOnlyOnButtons final : public QCommonStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QApplication::style()->styleHint(hint, option, widget, returned);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return QApplication::style()->pixelMetric(metric, option, widget);
    }
    int layoutSpacing(QSizePolicy::ControlType one, QSizePolicy::ControlType two, Qt::Orientation orientation,
                      const QStyleOption* option, const QWidget* widget) const override {
        return QApplication::style()->layoutSpacing(one, two, orientation, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        return QApplication::style()->sizeFromContents(type, option, size, widget);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        return QApplication::style()->standardIcon(icon, option, widget);
    }
};

// A widget's own style, or none when it takes the application's.
QStyle* OwnStyle(QWidget& widget) { return widget.testAttribute(Qt::WA_SetStyle) ? widget.style() : nullptr; }

}  // namespace

QPushButton* AddPlainButton(QMessageBox& box, QMessageBox::StandardButton which) {
    auto* row = box.findChild<QDialogButtonBox*>();
    if (!row) return box.addButton(which);

    // QDialogButtonBox asks its own style whether its buttons wear pictures
    // before it looks any up, and hands a style of its own on to every
    // standard button in it; each goes back to the style it had after.
    QStyle* const rowStyle = OwnStyle(*row);
    std::vector<std::pair<QPointer<QAbstractButton>, QStyle*>> before;
    for (QAbstractButton* button : row->buttons()) before.emplace_back(button, OwnStyle(*button));

    WordsOnlyOnButtons wordsOnly;
    row->setStyle(&wordsOnly);
    QPushButton* const added = box.addButton(which);
    row->setStyle(rowStyle);
    for (auto& [button, style] : before)
        if (button) button->setStyle(style);
    if (added) added->setStyle(rowStyle);
    return added;
}

}  // namespace host::qt
