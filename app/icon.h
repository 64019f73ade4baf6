// The game's icon: a small board with both sets of disks, in the game's own colours, drawn at
// its own size as the game draws its boxes. The desktop entry's icons are made from it at build
// time, and a window shows the very same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/picture.h"

namespace app {

// Sizes the icon can be drawn at: the smallest that still shows every disk, and the largest
// that the screen's picture could show.
inline constexpr int kIconMinSize = 16;
inline constexpr int kIconMaxSize = screen::kHeight;

// The icon as size * size pixels 0xAARRGGBB, row by row, alpha 0 where it is transparent; empty
// for a size it cannot be drawn at.
std::vector<std::uint32_t> IconPixels(int size);

}  // namespace app
