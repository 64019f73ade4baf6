/*
 * Keeps one word of marks per band and turns them into rectangles, joining runs across a band
 * first, then down the bands.
 */
#include "screen/picture.h"

#include <algorithm>

namespace screen {

void Tiles::Mark(int x1, int y1, int x2, int y2) {
  const int first = x1 / kTileWidth, last = x2 / kTileWidth;
  // For x from 20 to 50, first is 1 and last is 3: bits 0 to 3 stay, then bit 0 goes, leaving 0xE.
  const std::uint64_t tiles = (kWholeBand >> (kTilesAcross - 1 - last)) & ~((1ull << first) - 1);
  for (int band = y1 / kTileHeight; band <= y2 / kTileHeight; ++band)
    bands_[band] |= tiles;
}

bool Tiles::any() const {
  return std::any_of(bands_.begin(), bands_.end(), [](std::uint64_t b) { return b != 0; });
}

bool Tiles::all() const {
  return std::all_of(bands_.begin(), bands_.end(), [](std::uint64_t b) { return b == kWholeBand; });
}

std::vector<Rect> Tiles::Rects() const {
  std::vector<Rect> parts;
  for (int band = 0; band < kTileBands; ++band) {
    std::uint64_t left = bands_[band];
    while (left != 0) {
      // The next run of marked tiles: from its lowest bit to the first clear bit above it.
      const int t = __builtin_ctzll(left);
      const std::uint64_t from_t = left >> t;
      const int n = ~from_t == 0 ? 64 - t : __builtin_ctzll(~from_t);
      // From 0b1110110, t = 1 and n = 2 leave 0b1110000; a shift by 64 would be undefined.
      left &= n + t >= 64 ? 0 : ~std::uint64_t{0} << (t + n);
      const Rect run{t * kTileWidth, band * kTileHeight, n * kTileWidth, kTileHeight};
      // Bands come top down, so a rectangle that ends at this run's top can simply grow downwards.
      const auto above = std::find_if(parts.begin(), parts.end(), [&run](const Rect& p) {
        return p.x == run.x && p.w == run.w && p.y + p.h == run.y;
      });
      if (above != parts.end()) {
        above->h += run.h;
      } else {
        parts.push_back(run);
      }
    }
  }
  return parts;
}

}  // namespace screen
