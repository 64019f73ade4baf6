// Where the 640 by 400 picture goes in a window: the largest whole scale that fits, centred on
// black, and the window's first size. Free of any platform.
#pragma once

namespace screen {

// A rectangle of pixels: left, top, width, height.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Placement {
  Rect rect;      // where the picture goes in the drawable
  int scale = 0;  // its whole scale, or 0 when even scale 1 does not fit
  bool whole() const { return scale >= 1; }
};

// Where the picture goes in a drawable of this many pixels (a window's, at whatever pixel
// density): the largest whole scale that fits, centred; scaled down by a fraction only when
// even scale 1 does not fit.
Placement PlacePicture(int width, int height);

// Room left for a window's frame and title bar when choosing its first scale.
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 64;

// The whole scale of a new window on a screen whose usable area (without panels) is this big:
// the largest whose window and frame fit, at least 1.
int InitialScale(int usable_width, int usable_height);

}  // namespace screen
