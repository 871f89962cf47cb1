// SPDX-License-Identifier: MIT
#pragma once
// Pictures as Qt images: the ones built into the program, read once, and
// the ones the game reads from files while it runs.
#include <map>
#include <string>

#include <QImage>

#include "host/design.h"
#include "host/picture.h"

namespace host::qt {

// Wraps an image as a Picture whose native payload is a const QImage, kept
// opaque so drawing it never blends with what lies behind.
Picture PictureFromImage(QImage image, std::string source);

class PictureShelf {
public:
    // The resource a design picture lives in; empty for None.
    static const char* ResourceOf(DesignPicture which);

    // Read from the program's resources the first time, shared afterwards.
    // Empty if the program was built without it.
    Picture Design(DesignPicture which);

    // An empty picture, with *error set to a short reason, when the file
    // cannot be read.
    static Picture FromFile(const std::string& path, std::string* error);

private:
    std::map<DesignPicture, Picture> read_;
};

}  // namespace host::qt
