// SPDX-License-Identifier: MIT
#pragma once
// A picture read from a file while the program runs: read safely, looked over, and only
// then decoded, with Qt's own complaints folded into the one reason given.
#include <string>

#include <QImage>

namespace host::qt {

// A null image, with *error set to a short reason, when the file cannot be
// read or is not a complete BMP the host may show.
QImage ReadCheckedPicture(const std::string& path, std::string* error);

}  // namespace host::qt
