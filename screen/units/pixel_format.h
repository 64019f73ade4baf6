// The picture's pixels (0xRRGGBB) in a display's own format: any masks of red, green and blue
// in 8 to 32 bits a pixel (a 15, 16, 24 or 30-bit screen), or the entries of a colour map (an
// 8-bit screen), where each colour shows as the nearest of those given.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace screen {

class PixelFormat {
 public:
  // Pixels of these masks.
  static PixelFormat Masks(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  // Pixels that index a colour map: each colour 0xRRGGBB given with the pixel that shows it.
  static PixelFormat Indexed(std::vector<std::pair<std::uint32_t, std::uint32_t>> colours);

  // The pixel that shows this colour.
  std::uint32_t Pixel(std::uint32_t rgb);

 private:
  bool indexed_ = false;
  std::array<std::array<std::uint32_t, 256>, 3> channel_{};       // for masks: red, green, blue
  std::vector<std::pair<std::uint32_t, std::uint32_t>> colours_;  // for a colour map
  std::unordered_map<std::uint32_t, std::uint32_t> nearest_;      // what was looked up
};

}  // namespace screen
