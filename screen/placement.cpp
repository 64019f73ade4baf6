/*
 * Fits the picture by whole-number division, with a rounded fraction when that gives 0.
 */
#include "screen/placement.h"

#include <algorithm>
#include <cmath>

#include "screen/model.h"

namespace screen {

Placement PlacePicture(int width, int height) {
  // 1300 by 1000 gives min(2, 2) = 2, so 1280 by 800 at (10, 100).
  const int scale = std::max(0, std::min(width / kWidth, height / kHeight));
  int w, h;
  if (scale >= 1) {
    w = kWidth * scale;
    h = kHeight * scale;
  } else {
    const double f = std::max(0.0, std::min(width / double{kWidth}, height / double{kHeight}));
    // Each side keeps at least 1 pixel, even in a drawable of size 0.
    w = std::max(1, static_cast<int>(std::lround(kWidth * f)));
    h = std::max(1, static_cast<int>(std::lround(kHeight * f)));
  }
  return Placement{Rect{(width - w) / 2, (height - h) / 2, w, h}, scale};
}

int InitialScale(int usable_width, int usable_height) {
  return std::max(
      1, std::min((usable_width - kFrameWidth) / kWidth, (usable_height - kFrameHeight) / kHeight));
}

}  // namespace screen
