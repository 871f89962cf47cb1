// SPDX-License-Identifier: MIT
#pragma once
// Reading a picture file whole into memory, safely: whatever sits at the
// path (a folder, a FIFO, a device, a link to one, a huge file), the program
// never blocks on it and never reads more than a picture may take.
#include <string>
#include <vector>

namespace host {

// True with the file's bytes in *bytes; otherwise false with *reason set to
// what the system says is wrong, as a short phrase (no file name, no newline).
bool ReadPictureFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* reason);

// The host's wording for an error number from opening or reading a file.
std::string FileErrorReason(int error);

}  // namespace host
