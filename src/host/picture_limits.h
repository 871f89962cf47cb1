// SPDX-License-Identifier: MIT
#pragma once
// How big a picture read from a file while a program runs may be. A
// picture is drawn at its own size, one picture pixel to a pixel of the
// window at scale 1, and the windows the host makes keep the size their
// design gives them, so a picture much larger than a screen can never be
// shown whole. A picture that decodes to more than 16 MiB (4 Mi pixels at
// four bytes each, 2048 x 2048) is refused before decoding, rather than let
// a few bytes of compressed file claim a hundred megabytes.
#include <cstdint>

namespace host {

inline constexpr std::int64_t kMaxPictureDecodedBytes = 16 * 1024 * 1024;
inline constexpr std::int64_t kMaxPicturePixels = kMaxPictureDecodedBytes / 4;
// The largest file such a picture can honestly come in (32 bits a pixel,
// with every header and a full colour table), with room to spare.
inline constexpr std::int64_t kMaxPictureFileBytes = kMaxPictureDecodedBytes + 64 * 1024;

}  // namespace host
