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
#include "host/qt/qt_backend.h"

namespace testing {

inline constexpr host::Colour kFieldBack = 0x00402010;

class TestField final : public host::Form {
public:
    static const host::WindowDesign& Design();  // "Test field", 312 x 475 inside

    explicit TestField(host::FormsHost& host);

    host::Image& AddImage(QPoint topLeft, const host::Picture& picture, bool visible = true);
    host::Shape& AddShape(QRect box, host::Colour border, host::Colour fill, bool solid,
                          bool visible = true, host::Shape::Kind kind = host::Shape::Kind::Rectangle);
    host::Label& AddLabel(QRect box, std::string caption, host::Colour back, host::Colour fore,
                          bool visible = true);
    host::Timer& AddTimer(int intervalMs, std::function<void()> onTimer, bool enabled = true);

private:
    host::FormsHost& host_;
    std::deque<host::Image> images_;
    std::deque<host::Shape> shapes_;
    std::deque<host::Label> labels_;
    std::deque<host::Timer> timers_;
    std::deque<std::string> names_;  // the captions' design rows only look at them
};

// The Qt backend and the host standing on it (the host attaches itself).
struct Rig {
    host::qt::QtBackend backend;
    host::FormsHost host{backend};
    TestField* field = nullptr;  // the loaded field; stale once it is unloaded

    // Starts a program whose field `place` lays out; `program` brings the
    // handlers.
    void Start(std::function<void(TestField&)> place, host::ProgramDescription program = {});
    QWidget* Window() const { return backend.FieldWindow(); }
};

}  // namespace testing
