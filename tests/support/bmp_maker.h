// SPDX-License-Identifier: MIT
#pragma once
// BMP files made to measure, whole or broken on purpose: the header's every
// field can be set, and the pixel data is either written whole from a
// pattern or given byte for byte (run-length streams, cut-off data).
#include <QByteArray>
#include <QtEndian>

#include <cstdint>

struct BmpLayout {
    std::int32_t width = 5;
    std::int32_t height = 3;  // negative: rows run top down
    int bits = 24;
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    int infoSize = 40;    // 12 (the old core header), 40, 108, 124
    int planes = 1;
    int colours = 0;     // colour table entries written and declared; 0: all 2^bits up to 8 bits
    QByteArray pixels;   // null: written whole from a pattern
    qint64 offset = -1;  // where the header says the pixels start; -1: where they do
    qint64 keep = -1;    // cut the file to this many bytes; -1: keep it whole
};

inline qint64 BmpRowBytes(qint64 width, int bits) { return (width * bits + 31) / 32 * 4; }

inline QByteArray MakeBmp(const BmpLayout& s) {
    QByteArray info(s.infoSize, '\0');
    qToLittleEndian<quint32>(quint32(s.infoSize), info.data());
    if (s.infoSize == 12) {
        qToLittleEndian<quint16>(quint16(s.width), info.data() + 4);
        qToLittleEndian<qint16>(qint16(s.height), info.data() + 6);
        qToLittleEndian<quint16>(quint16(s.planes), info.data() + 8);
        qToLittleEndian<quint16>(quint16(s.bits), info.data() + 10);
    } else if (s.infoSize >= 16) {
        qToLittleEndian<qint32>(s.width, info.data() + 4);
        qToLittleEndian<qint32>(s.height, info.data() + 8);
        qToLittleEndian<quint16>(quint16(s.planes), info.data() + 12);
        qToLittleEndian<quint16>(quint16(s.bits), info.data() + 14);
        if (s.infoSize >= 40) {
            qToLittleEndian<quint32>(quint32(s.compression), info.data() + 16);
            qToLittleEndian<quint32>(quint32(s.colours), info.data() + 32);
        }
    }
    QByteArray extra;  // bit-field masks (5-6-5 or 8-8-8), then the colour table
    if (s.compression == 3) {
        extra.resize(12);
        const bool wide = s.bits == 32;
        qToLittleEndian<quint32>(wide ? 0xff0000u : 0xf800u, extra.data());
        qToLittleEndian<quint32>(wide ? 0x00ff00u : 0x07e0u, extra.data() + 4);
        qToLittleEndian<quint32>(wide ? 0x0000ffu : 0x001fu, extra.data() + 8);
        if (s.infoSize >= 108) {  // the masks live inside the larger headers
            info.replace(40, 12, extra);
            extra.clear();
        }
    }
    const int entries = s.colours ? s.colours : (s.bits <= 8 ? 1 << s.bits : 0);
    const int entrySize = s.infoSize == 12 ? 3 : 4;
    for (int i = 0; i < entries; ++i) {
        const char entry[4] = {char(i * 37), char(i * 91 + 7), char(255 - i * 13), 0};
        extra.append(entry, entrySize);
    }
    QByteArray pixels = s.pixels;
    if (pixels.isNull()) {
        const qint64 rows = s.height < 0 ? -qint64(s.height) : s.height;
        pixels.resize(BmpRowBytes(s.width, s.bits) * rows);
        for (qsizetype i = 0; i < pixels.size(); ++i) pixels[i] = char((i * 7 + i / 13) & 0xff);
    }
    const qint64 start = 14 + info.size() + extra.size();
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file += info;
    file += extra;
    file += pixels;
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(s.offset >= 0 ? s.offset : start), file.data() + 10);
    if (s.keep >= 0) file.truncate(s.keep);
    return file;
}

// Run-length bytes from a list of byte values.
inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}
