// The game's icon: a small board with both sets of disks, drawn on the screen model in the
// game's own colours. The desktop entry's icons are made from it at build time, and a window
// can show the very same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/model.h"

namespace app {

// Sizes the icon can be drawn at: the smallest that still shows every disk, and the largest
// that fits on the screen model.
inline constexpr int kIconMinSize = 16;
inline constexpr int kIconMaxSize = screen::kHeight;

// Draws the icon at size by size pixels into the top left corner of the model's graphics
// plane; colour 0 is left where the icon is transparent. False, drawing nothing, for a size
// outside kIconMinSize to kIconMaxSize.
bool DrawIcon(screen::Model& model, int size);

// The icon as size * size pixels 0xAARRGGBB, row by row, alpha 0 where it is transparent; empty
// for a size it cannot be drawn at.
std::vector<std::uint32_t> IconPixels(int size);

}  // namespace app
