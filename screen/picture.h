// The picture every backend shows: its size, rectangles of its pixels, and the tiles that tell
// which parts of it changed since it was last shown.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace screen {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 400;

// A rectangle of pixels: left, top, width, height.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Puts the corners of a box (both included) in order and clips it to a picture of width by
// height pixels; false when nothing of the box is left on it.
inline bool ClipBox(int& x1, int& y1, int& x2, int& y2, int width, int height) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width - 1);
  y2 = std::min(y2, height - 1);
  return x1 <= x2 && y1 <= y2;
}

// The picture cut into tiles: a present composes, scales and sends only the tiles a drawing
// marked. Small, so that a disk or a character marks little more than itself: what a key
// changes is a few thousand pixels.
inline constexpr int kTileWidth = 16;
inline constexpr int kTileHeight = 4;
inline constexpr int kTilesAcross = kWidth / kTileWidth;
inline constexpr int kTileBands = kHeight / kTileHeight;
static_assert(kWidth % kTileWidth == 0 && kHeight % kTileHeight == 0);
// The composition converts 16 pixels at a time; a band's tiles are the bits of one word.
static_assert(kTileWidth % 16 == 0 && kTilesAcross <= 64);

class Tiles {
 public:
  // Marks every tile that holds a pixel of the box from (x1, y1) to (x2, y2), both included;
  // the box lies inside the picture.
  void Mark(int x1, int y1, int x2, int y2);
  void MarkAll() { bands_.fill(kWholeBand); }
  void Clear() { bands_.fill(0); }
  bool any() const;
  bool all() const;
  bool marked(int across, int band) const { return (bands_[band] >> across) & 1; }

  // The marked tiles as rectangles: each run of marked tiles along a band one rectangle, a run
  // right under another of the same columns merged into it.
  std::vector<Rect> Rects() const;

 private:
  static constexpr std::uint64_t kWholeBand = ~std::uint64_t{0} >> (64 - kTilesAcross);
  // Bit t of band b: the tile t across in band b down.
  std::array<std::uint64_t, kTileBands> bands_{};
};

}  // namespace screen
