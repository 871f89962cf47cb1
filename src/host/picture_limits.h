// SPDX-License-Identifier: MIT
#pragma once
// How big a lost-round picture may be. The field is 312 x 475 pixels and the
// man's pictures are 69 x 110; even scaled four times for a large screen the
// whole field is under 2.4 million pixels. A picture that decodes to more
// than 16 MiB (4 Mi pixels at four bytes each, 2048 x 2048) is far past
// anything the field can show, so the game refuses it before decoding
// rather than let a few bytes of compressed file claim a hundred megabytes.
#include <cstdint>

namespace host {

inline constexpr std::int64_t kMaxPictureDecodedBytes = 16 * 1024 * 1024;
inline constexpr std::int64_t kMaxPicturePixels = kMaxPictureDecodedBytes / 4;
// The largest file such a picture can honestly come in (32 bits a pixel,
// with every header and a full colour table), with room to spare.
inline constexpr std::int64_t kMaxPictureFileBytes = kMaxPictureDecodedBytes + 64 * 1024;

}  // namespace host
