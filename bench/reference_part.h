// What the benchmark's reference and floor show: the colours a key cycles through, and the part
// of the picture a key changes, as large as the tiles of a lifted disk in the game: 80 by 32 of
// the 640 by 400 picture's pixels (160 by 64 at twice the size), around the pixel (320, 200)
// that the benchmark probes.
#pragma once

#include <cstdint>

#include "screen/model.h"
#include "screen/units/placement.h"

namespace bench {

// The board's blue, the lifted grey and the first set's white, as the game shows them: the
// colours the probe waits for.
inline constexpr std::uint32_t kCycle[3] = {screen::kPalette[9], screen::kPalette[7],
                                            screen::kPalette[15]};

inline constexpr screen::Rect kPart = {280, 184, 80, 32};

// Where the part shows when the picture is placed at `picture` in the window.
inline screen::Rect PartOf(const screen::Rect& picture) {
  const auto x = [&](int px) { return picture.x + px * picture.w / 640; };
  const auto y = [&](int py) { return picture.y + py * picture.h / 400; };
  return {x(kPart.x), y(kPart.y), x(kPart.x + kPart.w) - x(kPart.x),
          y(kPart.y + kPart.h) - y(kPart.y)};
}

}  // namespace bench
