// SPDX-License-Identifier: MIT
#pragma once
// The two headers at the front of a BMP file, as they are stored. The
// simulated backend reads pictures for their size alone, and the tests read
// the built pictures' headers with the same code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host::sim {

// BITMAPFILEHEADER and BITMAPINFOHEADER.
struct BmpHeader {
    static constexpr std::size_t kSize = 54;

    char magic[2] = {};
    std::uint32_t fileSize = 0, pixelOffset = 0, infoSize = 0;
    std::int32_t width = 0, height = 0;  // a negative height stores the rows top-down
    std::uint16_t planes = 0, bitsPerPixel = 0;
    std::uint32_t compression = 0, imageSize = 0;
    std::int32_t xPixelsPerMetre = 0, yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;

    bool IsBitmap() const { return magic[0] == 'B' && magic[1] == 'M'; }
    int HeightPixels() const { return height < 0 ? -height : height; }
};

// The header of `size` bytes of a file, or nothing when they are too few.
std::optional<BmpHeader> ParseBmpHeader(const unsigned char* bytes, std::size_t size);

// The header of a file that is a bitmap with a size; otherwise nothing,
// with *error set to a short reason.
std::optional<BmpHeader> ReadBmpHeader(const std::string& path, std::string* error);

}  // namespace host::sim
