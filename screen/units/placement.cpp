#include "screen/units/placement.h"

#include <algorithm>
#include <cstdint>

#include "screen/model.h"
#include "screen/units/status.h"

namespace screen {
namespace {

// The smallest enlargement of `source` pixels to `target` that reaches the target and keeps
// the centre of every source pixel unblended. A linear reduction from k times blends only
// within half an enlarged pixel of a source pixel's edge; the output pixel that holds a source
// pixel's centre samples at most half an output pixel away from it. So the centre stays pure
// when 1/s + 1/k <= 1 for the scale s = target / source, or when s is itself a whole number
// and k >= s; below 1 there is nothing to keep pure and the reduction is plainly linear.
int Enlargement(int source, int target) {
  if (target <= source) return 1;
  if (target % source == 0) return target / source;
  const int reach = (target + source - 1) / source;
  const int pure = (target + (target - source) - 1) / (target - source);
  return std::max(reach, pure);
}

// The largest area of the picture's shape in the drawable.
Rect Fill(int width, int height) {
  int w, h;
  if (std::int64_t{width} * kHeight >= std::int64_t{height} * kWidth) {
    h = height;
    w = static_cast<int>((std::int64_t{height} * kWidth * 2 + kHeight) / (2 * kHeight));
  } else {
    w = width;
    h = static_cast<int>((std::int64_t{width} * kHeight * 2 + kWidth) / (2 * kWidth));
  }
  w = std::clamp(w, 1, std::max(1, width));
  h = std::clamp(h, 1, std::max(1, height));
  return Rect{(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

Placement PlacePicture(int width, int height, Fit fit) {
  width = std::max(0, width);
  height = std::max(0, height);
  const int whole = std::min(width / kWidth, height / kHeight);
  Placement place;
  if (fit == Fit::kWhole && whole >= 1) {
    place.rect = Rect{(width - kWidth * whole) / 2, (height - kHeight * whole) / 2, kWidth * whole,
                      kHeight * whole};
  } else {
    place.rect = Fill(width, height);
  }
  const Rect& r = place.rect;
  if (r.w % kWidth == 0 && r.h % kHeight == 0 && r.w / kWidth == r.h / kHeight) {
    place.scale = r.w / kWidth;
    place.enlarge = place.scale;
  } else {
    place.enlarge = std::max(Enlargement(kWidth, r.w), Enlargement(kHeight, r.h));
  }
  return place;
}

std::vector<Rect> FlashFrame(int width, int height, const Rect& p) {
  const int across = std::max(1, p.w * kFlashMargin / kWidth);
  const int down = std::max(1, p.h * kFlashMargin / kHeight);
  const Rect frame[] = {
      {0, 0, width, p.y + down},                                     // above
      {0, p.y + p.h - down, width, height - (p.y + p.h - down)},     // below
      {0, p.y, p.x + across, p.h},                                   // left
      {p.x + p.w - across, p.y, width - (p.x + p.w - across), p.h},  // right
  };
  std::vector<Rect> parts;
  for (const Rect& part : frame)
    if (part.w > 0 && part.h > 0) parts.push_back(part);
  return parts;
}

}  // namespace screen
