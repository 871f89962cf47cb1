// SPDX-License-Identifier: MIT
#include "harness/x11/xwd_reader.h"

#include <array>
#include <bit>
#include <cstdint>

namespace harness {

namespace {

// The header is 25 32-bit words, most significant byte first, followed by
// the window's name (header_size counts it), the colour map and the pixels.
enum Field {
    // The order is that of the words in the file, as each value is used as an index: kBitsPerPixel
    // is 11, so its word is at bytes 44 to 47. Fields that no code reads must stay, or those after
    // them would shift.
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kNColors,
    kWindowWidth,
    kWindowHeight,
    kWindowX,
    kWindowY,
    kWindowBorderWidth,
    kFieldCount
};
constexpr int kColourEntryBytes = 12;  // pixel, red, green, blue, flags, pad
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4, kDirectColor = 5;

// Each byte is widened to unsigned before its shift, as a promoted int could overflow into its
// sign bit at 24. Putting the word together bytewise also makes the result independent of the
// host's byte order.
std::uint32_t BigEndianWord(const uchar* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// One channel out of a pixel by its mask, widened to 8 bits.
int Channel(std::uint32_t pixel, std::uint32_t mask) {
    // An empty mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    // A channel wider than 8 bits keeps its top 8: of 10 bits, 1023 becomes 255.
    if (bits >= 8) return int(value >> (bits - 8));
    // Scales to 0..255, rounding to nearest. For 5 bits, 31 gives (7905 + 15) / 31 = 255 and 16
    // gives (4080 + 15) / 31 = 132.
    return int((value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

}  // namespace

// Checks the header fields it relies on before it touches a pixel, then converts row by row: a
// plain copy for the common layout, channel by channel for the rest. Each refusal goes through
// fail, which returns the null image.
QImage ReadXwd(const QByteArray& bytes, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    // This has to come before the loop below, which reads all 100 header bytes.
    if (size < kFieldCount * 4) return fail(QStringLiteral("dump too short for its header (%1 bytes)").arg(size));

    std::array<std::uint32_t, kFieldCount> h{};
    for (int i = 0; i < kFieldCount; ++i) h[i] = BigEndianWord(data + 4 * i);

    if (h[kFileVersion] != 7)
        return fail(QStringLiteral("not an XWD version 7 dump (version %1)").arg(h[kFileVersion]));
    if (h[kPixmapFormat] != kZPixmap)
        return fail(QStringLiteral("pixmap format %1, not ZPixmap").arg(h[kPixmapFormat]));
    if (h[kVisualClass] != kTrueColor && h[kVisualClass] != kDirectColor)
        return fail(QStringLiteral("visual class %1 is not true colour").arg(h[kVisualClass]));
    const std::uint32_t bpp = h[kBitsPerPixel];
    if (bpp != 16 && bpp != 24 && bpp != 32) return fail(QStringLiteral("%1 bits a pixel is not handled").arg(bpp));

    const qint64 width = h[kPixmapWidth], height = h[kPixmapHeight], stride = h[kBytesPerLine];
    // The upper limit also keeps the later casts to int and the 64-bit size sums within range.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail(QStringLiteral("implausible size %1 x %2").arg(width).arg(height));
    // A line may be longer than its pixels because of padding, which is why rows are stepped by
    // stride. 1280 pixels at 32 bits need at least 5120 bytes.
    if (stride < width * (bpp / 8)) return fail(QStringLiteral("line of %1 bytes too short").arg(stride));

    // With a header size of 112 and 256 colours, the pixels start at 112 + 256 * 12 = 3184.
    const qint64 pixelsAt = qint64(h[kHeaderSize]) + qint64(h[kNColors]) * kColourEntryBytes;
    if (h[kHeaderSize] < kFieldCount * 4 || pixelsAt + stride * height > size)
        return fail(QStringLiteral("dump cut short: %1 bytes, %2 needed").arg(size).arg(pixelsAt + stride * height));

    // This is the order of the bytes within a pixel only; the header words are most significant
    // byte first either way.
    const bool mostSignificantFirst = h[kByteOrder] == 1;
    const std::uint32_t redMask = h[kRedMask], greenMask = h[kGreenMask], blueMask = h[kBlueMask];
    const int bytesPerPixel = int(bpp / 8);

    QImage image(int(width), int(height), QImage::Format_RGB32);
    // The usual case, a little-endian 32-bit pixel laid out as 0x00RRGGBB,
    // is already a QImage row.
    if (bpp == 32 && !mostSignificantFirst && redMask == 0xff0000 && greenMask == 0xff00 && blueMask == 0xff) {
        for (qint64 y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(data + pixelsAt + y * stride);
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            // Format_RGB32 expects the top byte to be 0xff, so 0x00123456 is stored as 0xff123456.
            for (qint64 x = 0; x < width; ++x) out[x] = in[x] | 0xff000000u;
        }
        return image;
    }
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = data + pixelsAt + y * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            const uchar* p = row + x * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // For a 16-bit pixel with bytes 12 34 (hex), most significant first gives 0x1234,
                // the other order 0x3412.
                const int shift = mostSignificantFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b;
                pixel |= std::uint32_t(p[b]) << shift;
            }
            out[x] = qRgb(Channel(pixel, redMask), Channel(pixel, greenMask), Channel(pixel, blueMask));
        }
    }
    return image;
}

}  // namespace harness
