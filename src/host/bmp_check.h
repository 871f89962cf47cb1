// SPDX-License-Identifier: MIT
#pragma once
// A BMP file held in memory, looked over before anything decodes it: the
// header is sane, the picture is one the host may show, and every byte of
// pixel data the header promises is really there, so a decoder never runs
// off the end and leaves rows it never wrote.
#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

struct BmpFacts {
    int width = 0;
    int height = 0;  // always positive; topDown says which way the rows run
    bool topDown = false;
    int bitsPerPixel = 0;
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
};

// True when the bytes are a complete BMP the host may show; otherwise
// false with *reason set to a short phrase (no file name, no newline).
bool CheckBmp(const unsigned char* data, std::size_t size, BmpFacts* facts, std::string* reason);

}  // namespace host
