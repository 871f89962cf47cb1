// SPDX-License-Identifier: MIT
#pragma once
// A small field for the backend's tests: the game's window size, a back
// colour of its own, and controls each test places where it likes, in
// pixels. The earlier a control is added, the further in front it stands.
#include <deque>
#include <functional>
#include <string>

#include <QPoint>
#include <QRect>

#include "host/forms_host.h"
#include "host/hosted_program.h"
#include "host/program.h"
#include "host/qt/backend/qt_backend.h"

namespace testing {

inline constexpr host::Colour kFieldBack = 0x00402010;

class TestField final : public host::Form {
public:
    static const host::WindowDesign& Design();  // "Test field", 312 x 475 inside

    explicit TestField(host::FormsHost& host);

    host::Image& AddImage(QPoint topLeft, const host::Picture& picture, bool visible = true);
    host::Shape& AddShape(QRect box, host::Colour border, host::Colour fill, bool solid, bool visible = true,
                          host::Shape::Kind kind = host::Shape::Kind::Rectangle);
    host::Label& AddLabel(QRect box, std::string caption, host::Colour back, host::Colour fore, bool visible = true);
    host::Timer& AddTimer(int intervalMs, std::function<void()> onTimer, bool enabled = true);

private:
    host::FormsHost& host_;
    std::deque<host::Image> images_;
    std::deque<host::Shape> shapes_;
    std::deque<host::Label> labels_;
    std::deque<host::Timer> timers_;
    std::deque<std::string> names_;  // the captions' design rows only look at them
};

// The field's handlers a test gives its program; any may be left empty.
struct Handlers {
    std::function<void()> load;
    std::function<void(host::Integer keyCode, host::Integer shift)> keyDown;
    std::function<void(host::Integer keyAscii)> keyPress;
};

// A program each test makes on the spot: its field laid out by `place`,
// its handlers from `handlers`.
class RigProgram final : public host::Program {
public:
    explicit RigProgram(host::FormsHost&) {}
    std::function<void(TestField&)> place;
    Handlers handlers;
    TestField* field = nullptr;  // the loaded field; stale once it is unloaded

    std::string_view Name() const override { return "test"; }
    std::unique_ptr<host::Form> BuildField(host::FormsHost& h) override;
    void Load() override {
        if (handlers.load) handlers.load();
    }
    void KeyDown(host::Integer keyCode, host::Integer shift) override {
        if (handlers.keyDown) handlers.keyDown(keyCode, shift);
    }
    void KeyPress(host::Integer keyAscii) override {
        if (handlers.keyPress) handlers.keyPress(keyAscii);
    }
};

// That program on the Qt backend, assembled as the game is.
struct Rig : host::HostedProgram<host::qt::QtBackend, RigProgram> {
    TestField*& field = program.field;

    // Starts a program whose field `place` lays out; `handlers` brings the
    // handlers.
    void Start(std::function<void(TestField&)> place, Handlers handlers = {});
    QWidget* Window() const { return backend.FieldWindow(); }
};

}  // namespace testing
