// SPDX-License-Identifier: MIT
#include "host/qt/accessibility/field_accessible.h"

#include <variant>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <QWindow>

#include "host/form.h"
#include "host/qt/widgets/field_widget.h"
#include "host/qt/widgets/geometry.h"

namespace host::qt {

namespace {

// The labels of the field the window shows, in its drawing order; none once
// the field has been unloaded.
std::vector<const Label*> LabelsOf(const FieldWidget* window) {
    std::vector<const Label*> labels;
    const Form* form = window ? window->Field() : nullptr;
    if (!form) return labels;
    // Whatever else is painted is skipped, so an index counts labels alone: in an order of other,
    // label, other, label, the two labels are 0 and 1. The pointers belong to the form and are
    // used at once, not stored.
    for (const Form::Painted& painted : form->PaintOrder())
        if (const auto* label = std::get_if<const Label*>(&painted)) labels.push_back(*label);
    return labels;
}

// One label, found again through its window each time: the field behind a
// window can go while a reader still holds on to this.
class LabelText final : public QAccessibleInterface {
public:
    LabelText(FieldWidget* window, int index) : window_(window), index_(index) {}

    // Turns false once the window is destroyed, its field is gone or the field has fewer labels
    // than this index needs.
    bool isValid() const override { return Label() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const host::Label* label = Label();
        if (!label || t != QAccessible::Name) return {};
        return QString::fromStdString(label->Caption);
    }
    void setText(QAccessible::Text, const QString&) override {}  // the program writes the captions

    QRect rect() const override {
        // A label found means window_ is still set, as LabelsOf gives nothing for a null window,
        // so the mapping below needs no check of its own.
        const host::Label* label = Label();
        if (!label) return {};
        const QRect box = BoxOf(*label);
        return QRect(window_->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        const host::Label* label = Label();
        if (!label || !label->Visible) s.invisible = true;
        return s;
    }

private:
    // Looks the label up by its place in a freshly built list, null when that is past the end.
    // host::Label is spelt out because this method's name hides the type inside the class.
    const host::Label* Label() const {
        const std::vector<const host::Label*> labels = LabelsOf(window_.data());
        return index_ < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(index_)] : nullptr;
    }

    QPointer<FieldWidget> window_;
    int index_;
};

class FieldWindow final : public QAccessibleWidget {
public:
    explicit FieldWindow(FieldWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~FieldWindow() override {
        // The labels have no QObject whose end would clear them from Qt's accessibility cache, so
        // they are deleted here by id.
        for (QAccessible::Id id : labelIds_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(LabelsOf(Window()).size()); }
    QAccessibleInterface* child(int index) const override {
        // The bound is checked first so that the loop below registers no interface for a label
        // that does not exist. With no ids yet, child(2) registers labels 0, 1 and 2, then returns
        // the last.
        if (index < 0 || index >= childCount()) return nullptr;
        // One interface for each label, kept for as long as the window:
        // readers tell them apart by the id the cache gives them.
        while (static_cast<int>(labelIds_.size()) <= index)
            labelIds_.push_back(
                QAccessible::registerAccessibleInterface(new LabelText(Window(), static_cast<int>(labelIds_.size()))));
        return QAccessible::accessibleInterface(labelIds_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Comparing pointers works because child() hands out the same cached interface each time
        // for an index.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* label = child(i); label->rect().contains(x, y)) return label;
        return nullptr;
    }

private:
    // The constructor takes nothing but a FieldWidget, so the cast holds.
    FieldWidget* Window() const { return static_cast<FieldWidget*>(widget()); }
    // Position i holds the id of label i. Mutable because child(), a const method, fills it on
    // demand.
    mutable std::vector<QAccessible::Id> labelIds_;
};

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* DescribeField(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FieldWidget*>(object)) return new FieldWindow(window);
    return nullptr;
}

}  // namespace

void ExposeFieldsToAssistiveTech() {
    // The initialiser of a local static runs once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(DescribeField);
        return true;
    }();
    (void)installed;
}

}  // namespace host::qt
