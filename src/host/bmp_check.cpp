// SPDX-License-Identifier: MIT
#include "host/bmp_check.h"

#include <cstring>

#include "host/picture_limits.h"

namespace host {
namespace {

// Decides whether bytes in memory form a BMP picture the host can show, without decoding any
// pixels. CheckBmp has ParseBmpHeader read the stored fields, then tests them in an order where
// later steps rely on earlier ones: block size, depth and compression, room for the colour table,
// then the pixel data. Uncompressed data is measured by arithmetic, while run-length data has to
// be walked by CheckRunLengths. The first failed test ends the check through Fail, which passes on
// its reason.
constexpr int kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// Low byte first, whatever the machine's own order: 36 04 00 00 in hex gives 0x436, or 1078. The
// casts keep a high top byte from being shifted into the sign of an int.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Returns false so that a caller can refuse and explain in one statement; reason may be null.
bool Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

// A player who renamed another kind of picture deserves to hear which kind.
std::string OtherFormat(const unsigned char* data, std::size_t size) {
    // The length is tested first, so memcmp never reads past a very short file.
    auto starts = [&](const char* magic, std::size_t n) { return size >= n && std::memcmp(data, magic, n) == 0; };
    if (starts("\x89PNG", 4)) return " (it is a PNG picture)";
    if (starts("\xff\xd8\xff", 3)) return " (it is a JPEG picture)";
    if (starts("GIF8", 4)) return " (it is a GIF picture)";
    return "";
}

// Walks a run-length stream the way a decoder would, without drawing, to
// know that it reaches its end (or the last row) before the file does and
// never jumps outside the picture.
bool CheckRunLengths(const unsigned char* p, const unsigned char* end, const BmpFacts& f, std::string* reason) {
    const bool four = f.compression == kRle4;
    std::int64_t x = 0, y = 0;
    // Rows are counted from the first one stored. Each read is preceded by a test of the bytes
    // left, so p never passes end.
    while (y < f.height) {
        if (end - p < 2) return Fail(reason, "truncated: the run-length data ends early");
        const unsigned count = p[0], code = p[1];
        p += 2;
        // A run: the second byte holds its colour, so nothing more is read for it.
        if (count > 0) {
            x += count;
            continue;
        }
        switch (code) {
        case 0:
            x = 0;
            ++y;
            break;            // end of a row
        case 1: return true;  // end of the picture
        case 2:               // a jump right and up
            if (end - p < 2) return Fail(reason, "truncated: the run-length data ends early");
            x += p[0];
            y += p[1];
            p += 2;
            // Landing exactly on an edge is allowed; a jump to y == height ends the loop and the
            // stream passes.
            if (x > f.width || y > f.height)
                return Fail(reason, "bad run-length data: a jump past the edge of the picture");
            break;
        default: {  // `code` pixels written out, padded to a whole word
            // RLE4 packs two pixels to a byte. For a code of 5 it stores 3 bytes, padded to 4;
            // RLE8 stores 5, padded to 6.
            const std::int64_t bytes = four ? (code + 1) / 2 : code;
            const std::int64_t padded = (bytes + 1) & ~std::int64_t(1);
            if (end - p < padded) return Fail(reason, "truncated: the run-length data ends early");
            p += padded;
            x += code;
        }
        }
    }
    return true;
}

}  // namespace

bool BmpHeader::KnownInfoBlock() const {
    return infoSize == 12 || infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
}

std::optional<BmpHeader> ParseBmpHeader(const unsigned char* b, std::size_t size) {
    // The 4 extra bytes are the info block's size, which decides how the rest is laid out.
    if (size < BmpHeader::kFileHeaderSize + 4) return std::nullopt;
    BmpHeader h;
    h.magic[0] = static_cast<char>(b[0]);
    h.magic[1] = static_cast<char>(b[1]);
    h.fileSize = Le32(b + 2);
    h.pixelOffset = Le32(b + 10);
    h.infoSize = Le32(b + 14);
    // Handing back the header, not nullopt, lets CheckBmp name the odd size instead of calling the
    // file truncated.
    if (!h.KnownInfoBlock()) return h;
    const unsigned char* info = b + BmpHeader::kFileHeaderSize;
    if (h.infoSize == 12) {
        if (size < BmpHeader::kFileHeaderSize + 12) return std::nullopt;
        h.width = static_cast<std::int32_t>(Le16(info + 4));
        h.height = static_cast<std::int16_t>(Le16(info + 6));
        h.planes = static_cast<std::uint16_t>(Le16(info + 8));
        h.bitsPerPixel = static_cast<std::uint16_t>(Le16(info + 10));
        return h;
    }
    if (size < BmpHeader::kSize) return std::nullopt;
    h.width = static_cast<std::int32_t>(Le32(info + 4));
    h.height = static_cast<std::int32_t>(Le32(info + 8));
    h.planes = static_cast<std::uint16_t>(Le16(info + 12));
    h.bitsPerPixel = static_cast<std::uint16_t>(Le16(info + 14));
    h.compression = Le32(info + 16);
    h.imageSize = Le32(info + 20);
    h.xPixelsPerMetre = static_cast<std::int32_t>(Le32(info + 24));
    h.yPixelsPerMetre = static_cast<std::int32_t>(Le32(info + 28));
    h.coloursUsed = Le32(info + 32);
    return h;
}

bool CheckBmp(const unsigned char* data, std::size_t size, BmpFacts* out, std::string* reason) {
    if (size == 0) return Fail(reason, "empty file");
    // Tested before the header is parsed, so even a short file of another kind is named for what
    // it is.
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return Fail(reason, "not a BMP picture" + OtherFormat(data, size));
    const std::optional<BmpHeader> header = ParseBmpHeader(data, size);
    if (!header) return Fail(reason, "truncated: the file ends inside the header");
    const std::uint32_t infoSize = header->infoSize;
    if (!header->KnownInfoBlock())
        return Fail(reason, "bad BMP header (an info block of " + std::to_string(infoSize) + " bytes)");
    // Parsing needed at most 54 bytes, but a 124-byte block ends at byte 138. The size is a known
    // one by now, so the sum cannot wrap.
    if (size < 14 + infoSize) return Fail(reason, "truncated: the file ends inside the header");

    // Held in 64 bits so that negating the lowest 32-bit height, and the products below, do not
    // overflow.
    const std::int64_t width = header->width, height = header->height;
    const std::uint32_t planes = header->planes, bits = header->bitsPerPixel;
    const std::uint32_t compression = header->compression, coloursUsed = header->coloursUsed;
    if (planes != 1) return Fail(reason, "bad BMP header (" + std::to_string(planes) + " colour planes)");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(reason, "unsupported bit depth " + std::to_string(bits));
    const bool fits = compression == kNone || (compression == kRle8 && bits == 8) ||
                      (compression == kRle4 && bits == 4) || (compression == kBitFields && (bits == 16 || bits == 32));
    if (!fits)
        return Fail(reason, "unsupported compression " + std::to_string(compression) + " at " + std::to_string(bits) +
                                " bits a pixel");

    BmpFacts f;
    f.topDown = height < 0;
    const std::int64_t rows = height < 0 ? -height : height;
    const std::string sides = std::to_string(width) + " x " + std::to_string(rows) + " pixels";
    if (width <= 0 || rows == 0) return Fail(reason, "bad BMP header (" + sides + ")");
    if (f.topDown && (compression == kRle8 || compression == kRle4))
        return Fail(reason, "bad BMP header (run-length data running top down)");
    f.width = static_cast<int>(width);
    f.height = static_cast<int>(rows);
    f.bitsPerPixel = static_cast<int>(bits);
    f.compression = static_cast<int>(compression);

    // The colour table (or the bit fields) follows the header.
    std::int64_t headerEnd = 14 + std::int64_t(infoSize);
    // A 40-byte block has its three 4-byte colour masks after it; the longer blocks hold them
    // inside.
    if (compression == kBitFields && infoSize == 40) headerEnd += 12;
    if (bits <= 8) {
        const std::int64_t most = std::int64_t(1) << bits;
        if (coloursUsed > most)
            return Fail(reason, "bad BMP header (" + std::to_string(coloursUsed) + " colours at " +
                                    std::to_string(bits) + " bits a pixel)");
        // Zero means a full table. At 8 bits with a 40-byte block that is 256 entries of 4 bytes,
        // so headerEnd becomes 54 + 1024 = 1078.
        const std::int64_t colours = coloursUsed ? coloursUsed : most;
        headerEnd += colours * (infoSize == 12 ? 3 : 4);
    }
    if (headerEnd > std::int64_t(size)) return Fail(reason, "truncated: the file ends inside the header");

    const std::int64_t offset = header->pixelOffset;
    if (offset >= std::int64_t(size))
        return Fail(reason, "truncated: the pixel data would start at byte " + std::to_string(offset) +
                                ", past the end of the file (" + std::to_string(size) + " bytes)");
    // An offset that points inside the headers is moved up to their end, so table bytes are not
    // counted as pixels.
    const std::int64_t start = offset > headerEnd ? offset : headerEnd;

    const auto tooLarge = [&] {
        // At 4 bytes a decoded pixel, 256 * 1024 pixels make one MiB: 8192 x 8192 comes to 256
        // MiB.
        return Fail(reason, "too large: " + sides + " would take " + std::to_string(width * rows / (256 * 1024)) +
                                " MiB, more than the " + std::to_string(kMaxPictureDecodedBytes / (1024 * 1024)) +
                                " MiB a picture may");
    };
    if (compression == kRle8 || compression == kRle4) {
        if (!CheckRunLengths(data + start, data + size, f, reason)) return false;
    } else {
        // A file that stops short says so, unless no file the host accepts
        // could ever hold what the header claims.
        const std::int64_t rowBytes = ((width * bits + 31) / 32) * 4;
        // Dividing the limit avoids a product that could overflow; past this line rowBytes * rows
        // is within the limit.
        if (rowBytes > kMaxPictureFileBytes / rows) return tooLarge();
        const std::int64_t need = rowBytes * rows;
        const std::int64_t have = std::int64_t(size) - start;
        if (have < need)
            return Fail(reason, "truncated: " + std::to_string(have) + " of the " + std::to_string(need) +
                                    " bytes of pixel data are there");
    }
    // The file's size does not bound the decoded size: one bit a pixel grows 32 times at 4 bytes
    // each, and run-length data can grow further.
    if (width * rows > kMaxPicturePixels) return tooLarge();
    // Written only on success, so a refused file leaves the caller's facts untouched.
    if (out) *out = f;
    return true;
}

}  // namespace host
