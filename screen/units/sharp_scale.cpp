#include "screen/units/sharp_scale.h"

#include <algorithm>
#include <cstring>

#include "screen/model.h"

namespace screen {
namespace {

// p and q mixed, q weighing w of 256, each channel rounded.
inline std::uint32_t Blend(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((p & 0xFF00FF) * v + (q & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
  const std::uint32_t ag =
      ((((p >> 8) & 0xFF00FF) * v + ((q >> 8) & 0xFF00FF) * w + 0x800080)) & 0xFF00FF00;
  return rb | ag;
}

}  // namespace

// Pixel x of the place samples the picture at (x + 1/2) * source / target. In the picture
// enlarged k times and read linearly, that point has the colour of the source pixel it falls
// in, except within 1/(2k) of an edge, where it runs linearly into the next pixel's: the
// weight of the pixel after the nearest edge e is d * k + 1/2, clamped, for the distance d
// from e. Reckoned in whole numbers of 1/(2 * target) source pixels, so that a whole multiple
// gives exact weights of 0 and 256.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int source, int target, int enlarge) {
  std::vector<Tap> taps(target);
  const std::int64_t unit = 2 * std::int64_t{target};
  for (int x = 0; x < target; ++x) {
    const std::int64_t at = (2 * std::int64_t{x} + 1) * source;  // in 1/unit source pixels
    const std::int64_t edge = (at + target) / unit;              // the nearest edge
    const std::int64_t d = at - edge * unit;                     // from -target to target
    // 256 * (d * k / unit + 1/2), rounded, clamped.
    const std::int64_t scaled = 256 * (d * enlarge * 2 + unit);
    std::int64_t weight = (scaled + unit) / (2 * unit);
    if (scaled < 0) weight = 0;
    weight = std::clamp<std::int64_t>(weight, 0, 256);
    Tap& tap = taps[x];
    tap.before = static_cast<std::uint16_t>(std::clamp<std::int64_t>(edge - 1, 0, source - 1));
    tap.after = static_cast<std::uint16_t>(std::clamp<std::int64_t>(edge, 0, source - 1));
    tap.weight = static_cast<std::uint16_t>(weight);
  }
  return taps;
}

void SharpScaler::Prepare(const Placement& place) {
  if (place.rect.w == width_ && place.rect.h == height_ && place.enlarge == enlarge_) return;
  width_ = place.rect.w;
  height_ = place.rect.h;
  enlarge_ = place.enlarge;
  across_ = Taps(kWidth, width_, enlarge_);
  down_ = Taps(kHeight, height_, enlarge_);
  for (Line& line : lines_) {
    line.row = -1;
    line.pixels.resize(width_);
  }
}

void SharpScaler::Range(const std::vector<Tap>& taps, int from, int to, int& begin, int& end) {
  // Along an axis both the first and the last pixel needed grow with the output pixel.
  begin = static_cast<int>(std::partition_point(taps.begin(), taps.end(),
                                                [from](const Tap& t) { return t.last() < from; }) -
                           taps.begin());
  end = static_cast<int>(std::partition_point(taps.begin(), taps.end(),
                                              [to](const Tap& t) { return t.first() < to; }) -
                         taps.begin());
  end = std::max(begin, end);
}

Rect SharpScaler::Reach(const Rect& from) const {
  int x0, x1, y0, y1;
  Range(across_, from.x, from.x + from.w, x0, x1);
  Range(down_, from.y, from.y + from.h, y0, y1);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

const std::uint32_t* SharpScaler::Across(const std::uint32_t* picture, int row, int begin,
                                         int end) {
  for (int i = 0; i < 2; ++i) {
    if (lines_[i].row == row && lines_[i].begin <= begin && end <= lines_[i].end) {
      last_line_ = i;
      return lines_[i].pixels.data();
    }
  }
  // Into the other line than the one given last, which may still be in use.
  last_line_ ^= 1;
  Line& line = lines_[last_line_];
  line.row = row;
  line.begin = begin;
  line.end = end;
  const std::uint32_t* from = picture + static_cast<std::size_t>(row) * kWidth;
  // Most pixels of the place copy one pixel of the picture; only those at its edges blend.
  for (int x = begin; x < end; ++x) {
    const Tap& t = across_[x];
    line.pixels[x] = t.weight == 0     ? from[t.before]
                     : t.weight == 256 ? from[t.after]
                                       : Blend(from[t.before], from[t.after], t.weight);
  }
  return line.pixels.data();
}

Rect SharpScaler::Scale(const std::uint32_t* picture, const Rect& from, std::uint32_t* out,
                        int pitch) {
  const Rect part = Reach(from);
  // The rows kept are of an earlier picture.
  for (Line& line : lines_)
    line.row = -1;
  const int begin = part.x, end = part.x + part.w;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Tap& t = down_[y];
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
    if (t.weight == 0 || t.weight == 256) {
      const std::uint32_t* line = Across(picture, t.weight == 0 ? t.before : t.after, begin, end);
      std::memcpy(to + begin, line + begin, sizeof(std::uint32_t) * (end - begin));
    } else {
      const std::uint32_t* above = Across(picture, t.before, begin, end);
      const std::uint32_t* below = Across(picture, t.after, begin, end);
      for (int x = begin; x < end; ++x)
        to[x] = Blend(above[x], below[x], t.weight);
    }
  }
  return part;
}

}  // namespace screen
