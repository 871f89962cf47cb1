// SPDX-License-Identifier: MIT
#pragma once
// Where the game's pictures live once built.
//
// The three pictures of the play field's design are carried inside the
// program as Qt resources: linking the tumblewick_pictures library registers
// them, no call needed. The two lost-round pictures are files in the picture
// folder beside the game, read when a round is lost.

namespace tumblewick::pictures {

inline constexpr char kMan[] = ":/pictures/man.bmp";
inline constexpr char kClosedBin[] = ":/pictures/closed_bin.bmp";
inline constexpr char kOpenBin[] = ":/pictures/open_bin.bmp";

// File names in the picture folder.
inline constexpr char kJustMissedFile[] = "dancing2.bmp";  // the moment he misses the bin
inline constexpr char kNextRoundFile[] = "dancing.bmp";    // what he wears in the next round

// True when all three design pictures are found in the resources; false means
// the program was linked without them.
bool DesignPicturesPresent();

}  // namespace tumblewick::pictures
