// SPDX-License-Identifier: MIT
#pragma once
// A lost-round picture read from a file: read safely, looked over, and only
// then decoded, with Qt's own complaints folded into the one reason given.
#include <string>

#include <QImage>

namespace host::qt {

// A null image, with *error set to a short reason, when the file cannot be
// read or is not a complete BMP the game may show.
QImage ReadCheckedPicture(const std::string& path, std::string* error);

}  // namespace host::qt
