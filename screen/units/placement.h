// Where the 640 by 400 picture goes in a window, and how it is scaled there: the largest 16:10
// area, sharply scaled, or only whole multiples, centred on black.
// Free of any platform: the window and the web page place the picture by the same rule.
#pragma once

#include <vector>

#include "screen/picture.h"

namespace screen {

// How the picture fills a drawable.
enum class Fit {
  kFill,   // the largest area of the picture's shape: black bars on one axis only
  kWhole,  // the largest whole multiple of the picture, centred on black
};

// How the picture is scaled to its place.
enum class Filter {
  kExact,  // a whole multiple: every pixel of the picture a square of scale by scale pixels
  kSharp,  // enlarged `enlarge` times by repeating pixels, then reduced linearly to the place
};

struct Placement {
  Rect rect;        // where the picture goes in the drawable
  int scale = 0;    // its whole scale, or 0 when the place is no whole multiple of the picture
  int enlarge = 1;  // for kSharp: the whole multiple it is enlarged by before the reduction
  bool whole() const { return scale >= 1; }
  Filter filter() const { return whole() ? Filter::kExact : Filter::kSharp; }
};

// Where the picture goes in a drawable of this many pixels (a window's or a page's, at whatever
// pixel density), centred. kFill takes the largest area of 16:10; kWhole the largest whole
// multiple that fits. When even the picture itself does not fit, both shrink it to the largest
// area of its shape, smoothly.
//
// The sharp scaling enlarges by the smallest whole multiple that reaches the place and leaves
// the centre of every pixel of the picture unblended: a pixel then keeps its colour across
// the place, with at most one blended pixel at each of its edges.
Placement PlacePicture(int width, int height, Fit fit = Fit::kFill);

// The beep's flash (screen/units/status.h) in a drawable of width by height pixels that shows
// the picture at `picture`: the surround, and the picture's margin of kFlashMargin pixels as wide
// as it shows there (at least one), in four parts: above, below, left, right; empty ones left
// out. The window and the benchmark's yardsticks flash these same pixels.
std::vector<Rect> FlashFrame(int width, int height, const Rect& picture);

// Room left for a window's frame and title bar when choosing its first size (window_start.h).
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 64;

}  // namespace screen
