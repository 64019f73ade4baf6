#include "screen/picture.h"

#include <algorithm>

namespace screen {

void Tiles::Mark(int x1, int y1, int x2, int y2) {
  for (int band = y1 / kTileHeight; band <= y2 / kTileHeight; ++band) {
    for (int across = x1 / kTileWidth; across <= x2 / kTileWidth; ++across)
      marked_.set(band * kTilesAcross + across);
  }
}

std::vector<Rect> Tiles::Rects() const {
  std::vector<Rect> parts;
  if (marked_.none()) return parts;
  for (int band = 0; band < kTileBands; ++band) {
    for (int t = 0; t < kTilesAcross;) {
      if (!marked(t, band)) {
        ++t;
        continue;
      }
      int end = t;
      while (end < kTilesAcross && marked(end, band))
        ++end;
      const Rect run{t * kTileWidth, band * kTileHeight, (end - t) * kTileWidth, kTileHeight};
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
