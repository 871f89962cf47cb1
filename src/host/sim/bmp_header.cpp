// SPDX-License-Identifier: MIT
#include "host/sim/bmp_header.h"

#include <fstream>

namespace host::sim {

namespace {

// Decodes the first 54 bytes of a bitmap file field by field, low byte first, so neither struct
// padding nor the machine's byte order matters. ReadBmpHeader fetches the bytes and ParseBmpHeader
// picks them apart; only the former checks the signature and size.
std::uint32_t U32(const unsigned char* b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const unsigned char* b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

std::optional<BmpHeader> ParseBmpHeader(const unsigned char* b, std::size_t size) {
    if (size < BmpHeader::kSize) return std::nullopt;
    BmpHeader h;
    h.magic[0] = static_cast<char>(b[0]);
    h.magic[1] = static_cast<char>(b[1]);
    h.fileSize = U32(b, 2);
    h.pixelOffset = U32(b, 10);
    h.infoSize = U32(b, 14);
    h.width = static_cast<std::int32_t>(U32(b, 18));
    // Reread as signed: bytes FF FF FF FF give -1, one row stored top-down.
    h.height = static_cast<std::int32_t>(U32(b, 22));
    h.planes = U16(b, 26);
    h.bitsPerPixel = U16(b, 28);
    h.compression = U32(b, 30);
    h.imageSize = U32(b, 34);
    h.xPixelsPerMetre = static_cast<std::int32_t>(U32(b, 38));
    h.yPixelsPerMetre = static_cast<std::int32_t>(U32(b, 42));
    h.coloursUsed = U32(b, 46);
    return h;
}

std::optional<BmpHeader> ReadBmpHeader(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "no such file";
        return std::nullopt;
    }
    unsigned char bytes[BmpHeader::kSize] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // A short file leaves gcount below 54, so the parser refuses it instead of taking the zero
    // filler for fields.
    const auto header = ParseBmpHeader(bytes, static_cast<std::size_t>(in.gcount()));
    // A negative height passes, since its sign only tells the row order.
    if (!header || !header->IsBitmap() || header->width <= 0 || header->height == 0) {
        if (error) *error = "not a readable bitmap";
        return std::nullopt;
    }
    return header;
}

}  // namespace host::sim
