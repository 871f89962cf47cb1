// SPDX-License-Identifier: MIT
#pragma once
// A picture as a program sees it: a size in pixels and the image that only
// a backend that draws knows the inside of.
#include <memory>
#include <string>

namespace host {

// What a drawing backend keeps of a picture to draw it: it defines this
// (the Qt backend holds a QImage in it); a backend that draws nothing
// never makes one.
struct NativeImage;

struct Picture {
    int widthPixels = 0;
    int heightPixels = 0;
    std::string source;                         // where it came from, for messages and tests
    std::shared_ptr<const NativeImage> native;  // the backend's own image, if it draws

    bool IsEmpty() const { return widthPixels <= 0 || heightPixels <= 0; }
};

// The design is drawn for 15 twips to a screen pixel.
inline constexpr int kTwipsPerPixel = 15;

}  // namespace host
