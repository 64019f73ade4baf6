/*
 * Turns 0xRRGGBB into display pixels, by one table lookup a channel for masks, or by a search for
 * the nearest colour whose result is remembered for a colour map.
 */
#include "screen/units/pixel_format.h"

#include <bit>
#include <limits>

namespace screen {

PixelFormat PixelFormat::Masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  PixelFormat format;
  const std::uint32_t masks[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    const std::uint32_t mask = masks[c];
    // A channel without a mask keeps its zeros and adds nothing to the pixel; a shift by its 32
    // trailing zeros would be undefined.
    if (mask == 0) continue;
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;  // the channel's largest value
    // Scaled to the channel's range and rounded: for mask 0xF800, top is 31 and 128 gives 4095 /
    // 255 = 16, stored as 0x8000.
    for (std::uint32_t v = 0; v < 256; ++v)
      format.channel_[c][v] = ((v * top + 127) / 255) << shift;
  }
  return format;
}

PixelFormat PixelFormat::Indexed(std::vector<std::pair<std::uint32_t, std::uint32_t>> colours) {
  PixelFormat format;
  format.indexed_ = true;
  format.colours_ = std::move(colours);
  return format;
}

std::uint32_t PixelFormat::Pixel(std::uint32_t rgb) {
  if (!indexed_) {
    return channel_[0][(rgb >> 16) & 0xFF] | channel_[1][(rgb >> 8) & 0xFF] |
           channel_[2][rgb & 0xFF];
  }
  const auto known = nearest_.find(rgb);
  if (known != nearest_.end()) return known->second;
  std::uint32_t best = 0;
  long best_distance = std::numeric_limits<long>::max();
  for (const auto& [colour, pixel] : colours_) {
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      const long d = static_cast<long>((colour >> shift) & 0xFF) - ((rgb >> shift) & 0xFF);
      distance += d * d;
    }
    // On a tie the earlier entry stays; with no entries the pixel is 0.
    if (distance < best_distance) {
      best_distance = distance;
      best = pixel;
    }
  }
  nearest_.emplace(rgb, best);
  return best;
}

}  // namespace screen
