// SPDX-License-Identifier: MIT
#pragma once
// A BMP file held in memory: its headers read as they are stored, and the
// whole file looked over before anything decodes it: the header is sane,
// the picture is one the host may show, and every byte of pixel data the
// header promises is really there, so a decoder never runs off the end and
// leaves rows it never wrote.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

// BITMAPFILEHEADER and the info block after it, as stored. The old 12-byte
// core block gives only the sizes, the planes and the depth (in 16 bits);
// the others give the BITMAPINFOHEADER fields, which their longer versions
// begin with.
struct BmpHeader {
    static constexpr std::size_t kFileHeaderSize = 14;
    static constexpr std::size_t kSize = 54;  // the file header and a BITMAPINFOHEADER

    char magic[2] = {};
    std::uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0;
    std::int32_t width = 0, height = 0;  // a negative height stores the rows top-down
    std::uint16_t planes = 0, bitsPerPixel = 0;
    std::uint32_t compression = 0, imageSize = 0;
    std::int32_t xPixelsPerMetre = 0, yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;

    bool IsBitmap() const { return magic[0] == 'B' && magic[1] == 'M'; }
    int HeightPixels() const { return height < 0 ? -height : height; }
    // One of the info blocks the formats have: 12, 40, 52, 56, 108 or 124 bytes.
    bool KnownInfoBlock() const;
};

// The headers at the front of `size` bytes; nothing when the bytes end
// first. An info block of a size no format has is left unread (all zero).
std::optional<BmpHeader> ParseBmpHeader(const unsigned char* bytes, std::size_t size);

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
