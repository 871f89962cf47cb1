// SPDX-License-Identifier: MIT
#pragma once
// The number kinds a program is written in, and the host's arithmetic on them.
#include <cmath>
#include <cstdint>

namespace host {

using Integer = std::int16_t;  // a 16-bit signed whole number
using Single = float;          // positions and sizes, in twips

// Flags are Integers holding exactly one of these.
inline constexpr Integer True = -1;
inline constexpr Integer False = 0;

inline double Floor(double x) { return std::floor(x); }

// Nearest Integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline Integer RoundToInteger(double x) { return static_cast<Integer>(std::nearbyint(x)); }

// Every position and size is held on whole twips, halves to even, so a
// control centred on a half twip (100.5) reads back the even neighbour
// (100), and a program that works out a place by halving and one by
// stepping sees the same whole numbers it would have written itself.
inline Single HoldOnGrid(double twips) { return static_cast<Single>(std::nearbyint(twips)); }

}  // namespace host
