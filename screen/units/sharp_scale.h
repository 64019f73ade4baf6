// The sharp scaling of the 640 by 400 picture to a place that is no whole multiple of it: as if
// enlarged by a whole multiple, repeating pixels, and then reduced linearly to the place, so
// that pixels stay crisp with at most one blended pixel at each edge. Any part of the picture
// can be scaled alone, giving the part of the place it changes. Free of any platform.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/units/placement.h"

namespace screen {

// Four pixels of a place's row at once, from a multiple of four: the four pixels of the picture
// from `first` that they take, which of those each takes before and after where it samples (as
// byte shuffles) and their weights, each in four 16-bit lanes. `first` is -1 where they take
// more than four, or four from there would run past the row.
struct SharpQuad {
  std::uint8_t before[16], after[16];
  std::uint16_t weights[16];
  int first;
};

class SharpScaler {
 public:
  // Ready for this placement's size and enlargement; nothing is done when it is the last one.
  void Prepare(const Placement& place);
  int width() const { return static_cast<int>(across_.size()); }
  int height() const { return static_cast<int>(down_.size()); }

  // The part of the place that the picture's part `from` (of 640 by 400) reaches, in the
  // place's own pixels (0, 0 its top left corner).
  Rect Reach(const Rect& from) const;

  // Scales the picture (640 by 400 pixels 0xAARRGGBB, a row after another) into the part
  // Reach(from) of the place, whose top left pixel is `out`, rows `pitch` pixels apart. Gives
  // the part written.
  Rect Scale(const std::uint32_t* picture, const Rect& from, std::uint32_t* out, int pitch);

 private:
  // For one pixel of the place along an axis: the picture's pixels before and after where it
  // samples, and the weight of the one after, 0 to 256.
  struct Tap {
    std::uint16_t before, after;
    std::uint16_t weight;
    int first() const { return weight == 256 ? after : before; }  // the first pixel it needs
    int last() const { return weight == 0 ? before : after; }     // and the last
  };
  static std::vector<Tap> Taps(int source, int target, int enlarge);
  // Output pixels [begin, end) along an axis that need the source pixels [from, to).
  static void Range(const std::vector<Tap>& taps, int from, int to, int& begin, int& end);
  // Row `row` of the picture scaled across the place's columns [begin, end).
  const std::uint32_t* Across(const std::uint32_t* picture, int row, int begin, int end);

  int width_ = 0, height_ = 0, enlarge_ = 0;
  std::vector<Tap> across_, down_;
  std::vector<SharpQuad> quads_;  // across_, four at a time
  // The last two rows scaled across, for the rows of the place that repeat or blend them.
  struct Line {
    int row = -1, begin = 0, end = 0;
    std::vector<std::uint32_t> pixels;
  };
  Line lines_[2];
  int last_line_ = 0;
};

}  // namespace screen
