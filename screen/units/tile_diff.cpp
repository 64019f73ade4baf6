/*
 * Finds the changed tiles band by band, joins them into rectangles and copies their pixels into
 * shown, so that the next call compares against the picture just reported. Both buffers must hold
 * the full picture.
 */
#include "screen/units/tile_diff.h"

#include <algorithm>
#include <cstring>

#include "screen/model.h"

namespace screen {

std::vector<Rect> ChangedTiles(const std::uint32_t* picture, std::uint32_t* shown) {
  constexpr int kAcross = kWidth / kTileWidth, kBands = kHeight / kTileHeight;
  static_assert(kWidth % kTileWidth == 0 && kHeight % kTileHeight == 0);
  std::vector<Rect> parts;
  for (int band = 0; band < kBands; ++band) {
    bool changed[kAcross] = {};
    for (int y = band * kTileHeight; y < (band + 1) * kTileHeight; ++y) {
      for (int t = 0; t < kAcross; ++t) {
        const std::size_t at = y * kWidth + t * kTileWidth;
        // Once a tile is known to differ, the short circuit skips comparing its remaining rows.
        changed[t] = changed[t] ||
                     std::memcmp(&picture[at], &shown[at], kTileWidth * sizeof picture[0]) != 0;
      }
    }
    for (int t = 0; t < kAcross;) {
      if (!changed[t]) {
        ++t;
        continue;
      }
      int end = t;
      while (end < kAcross && changed[end])
        ++end;
      const Rect run{t * kTileWidth, band * kTileHeight, (end - t) * kTileWidth, kTileHeight};
      for (int y = run.y; y < run.y + run.h; ++y)
        std::copy_n(&picture[y * kWidth + run.x], run.w, &shown[y * kWidth + run.x]);
      // Only a rectangle of the same columns that ends where this run starts can grow: tiles 2 and
      // 3 changed in bands 0 and 1 give {128, 0, 128, 32}, but an unchanged band between starts a
      // new one.
      const auto above = std::find_if(parts.begin(), parts.end(), [&run](const Rect& p) {
        return p.x == run.x && p.w == run.w && p.y + p.h == run.y;
      });
      if (above != parts.end()) {
        above->h += run.h;
      } else {
        parts.push_back(run);
      }
      t = end;
    }
  }
  return parts;
}

}  // namespace screen
