// SPDX-License-Identifier: MIT
#pragma once
// Pictures as Qt images: the ones built into the program, read once, and
// the ones the program reads from files while it runs.
#include <map>
#include <string>
#include <string_view>

#include <QImage>

#include "host/picture.h"
#include "host/qt/widgets/native_image.h"

namespace host::qt {

// Wraps an image as a Picture whose native image is the one the painter
// draws, kept opaque so drawing it never blends with what lies behind.
Picture PictureFromImage(QImage image, std::string source);

class PictureShelf {
public:
    // A program carries the pictures of its design as Qt resources under
    // this folder, each by the name its design gives it.
    static constexpr char kResourceFolder[] = ":/pictures/";
    static QString ResourceOf(std::string_view name);

    // Read from the program's resources the first time, shared afterwards.
    // Empty, with *error set, if the program was built without it.
    Picture Design(std::string_view name, std::string* error);

    // An empty picture, with *error set to a short reason, when the file
    // cannot be read.
    static Picture FromFile(const std::string& path, std::string* error);

private:
    std::map<std::string, Picture, std::less<>> read_;
};

}  // namespace host::qt
