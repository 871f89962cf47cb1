// SPDX-License-Identifier: MIT
#pragma once
// A picture as a program sees it: a size in pixels and an opaque payload that
// only the backend that made it knows how to draw.
#include <memory>
#include <string>

namespace host {

struct Picture {
    int widthPixels = 0;
    int heightPixels = 0;
    std::string source;                  // where it came from, for messages and tests
    std::shared_ptr<const void> native;  // the backend's own image, if it draws

    bool IsEmpty() const { return widthPixels <= 0 || heightPixels <= 0; }
};

// The design is drawn for 15 twips to a screen pixel.
inline constexpr int kTwipsPerPixel = 15;

}  // namespace host
