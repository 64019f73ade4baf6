// The parts of the picture that changed since it was last shown, in whole tiles, so that a
// present sends the display only what differs. Free of any platform.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/units/placement.h"

namespace screen {

inline constexpr int kTileWidth = 64;
inline constexpr int kTileHeight = 16;

// Compares the picture (640 by 400 pixels, a row after another) with what the window shows
// and gives the parts that differ as rectangles of whole tiles: each run of changed tiles along
// a band of tiles one rectangle, a run right under another of the same columns merged into it.
// What the window shows is brought up to date.
std::vector<Rect> ChangedTiles(const std::uint32_t* picture, std::uint32_t* shown);

}  // namespace screen
