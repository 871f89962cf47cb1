// SPDX-License-Identifier: MIT
#include "test_field.h"

#include <memory>
#include <utility>

namespace testing {

namespace {

// Gives the backend tests a field of their own making. The Add functions append a control to its
// deque, fill a design row, with boxes turned from pixels into twips, and hand both to Place. The
// deques leave their elements where they are as they grow, so the references handed out stay good
// while the field lives. Rig::Start stores a test's callbacks, and BuildField runs `place` on the
// new field.
std::int16_t Twips(int pixels) { return static_cast<std::int16_t>(pixels * host::kTwipsPerPixel); }

host::ControlDesign Row(QRect box, bool visible) {
    host::ControlDesign row;
    row.left = Twips(box.left());
    row.top = Twips(box.top());
    row.width = Twips(box.width());
    row.height = Twips(box.height());
    row.visible = visible;
    return row;
}

}  // namespace

const host::WindowDesign& TestField::Design() {
    static const host::WindowDesign design{
        .caption = "Test field",
        .backColor = kFieldBack,
        .scaleWidth = 312 * host::kTwipsPerPixel,
        .scaleHeight = 475 * host::kTwipsPerPixel,
        .outerWidth = 318 * host::kTwipsPerPixel,
        .outerHeight = 500 * host::kTwipsPerPixel,
    };
    return design;
}

TestField::TestField(host::FormsHost& host) : host::Form(Design()), host_(host) {}

host::Image& TestField::AddImage(QPoint topLeft, const host::Picture& picture, bool visible) {
    host::Image& image = images_.emplace_back();
    // The box takes its size from the picture: a 12 x 14 picture at (100, 150) gets the box (100,
    // 150, 12, 14).
    Place(image, Row(QRect(topLeft, QSize(picture.widthPixels, picture.heightPixels)), visible), picture);
    return image;
}

host::Shape& TestField::AddShape(QRect box, host::Colour border, host::Colour fill, bool solid, bool visible,
                                 host::Shape::Kind kind) {
    host::Shape& shape = shapes_.emplace_back();
    host::ControlDesign row = Row(box, visible);
    row.shape = kind;
    row.borderColor = border;
    row.fillColor = fill;
    row.fillSolid = solid;
    Place(shape, row);
    return shape;
}

host::Label& TestField::AddLabel(QRect box, std::string caption, host::Colour back, host::Colour fore, bool visible) {
    host::Label& label = labels_.emplace_back();
    const std::string& kept = names_.emplace_back(std::move(caption));
    host::ControlDesign row = Row(box, visible);
    // The row looks at the kept copy, not at the parameter, whose text is gone once this call
    // returns.
    row.caption = kept;
    row.backColor = back;
    row.foreColor = fore;
    Place(label, row);
    return label;
}

host::Timer& TestField::AddTimer(int intervalMs, std::function<void()> onTimer, bool enabled) {
    host::Timer& timer = timers_.emplace_back(host_);
    timer.OnTimer = std::move(onTimer);
    host::ControlDesign row;
    row.interval = intervalMs;
    row.enabled = enabled;
    Place(timer, row);
    return timer;
}

std::unique_ptr<host::Form> RigProgram::BuildField(host::FormsHost& h) {
    auto built = std::make_unique<TestField>(h);
    if (place) place(*built);
    // Set only after `place` has run, so `place` must work on its argument and not on this
    // pointer. The caller takes the ownership.
    field = built.get();
    return built;
}

void Rig::Start(std::function<void(TestField&)> place, Handlers handlers) {
    // Both are stored before the start, which needs `place` to lay out the field.
    program.place = std::move(place);
    program.handlers = std::move(handlers);
    HostedProgram::Start();
}

}  // namespace testing
