#include "screen/units/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace screen {
namespace {

struct MaskCase {
  const char* screen;
  std::uint32_t red, green, blue;
  std::uint32_t rgb, pixel;
};

// The palette's levels 0x55, 0xAA and 0xFF at each depth a screen may have: each level in a
// channel's bits, rounded to the nearest.
TEST(PixelFormat, PutsEachChannelInItsMaskAtTheNearestLevel) {
  const MaskCase cases[] = {
      {"24-bit", 0xFF0000, 0xFF00, 0xFF, 0x5555FF, 0x5555FF},
      {"30-bit", 0x3FF00000, 0xFFC00, 0x3FF, 0xFF55AA, 0x3FF00000 | (341u << 10) | 682u},
      {"16-bit", 0xF800, 0x7E0, 0x1F, 0xAA55FF, (21u << 11) | (21u << 5) | 31u},
      {"15-bit", 0x7C00, 0x3E0, 0x1F, 0x00AAFF, (0u << 10) | (21u << 5) | 31u},
      {"BGR", 0xFF, 0xFF00, 0xFF0000, 0x0000AA, 0xAA0000},
      {"8-bit true colour", 0xE0, 0x1C, 0x03, 0xFFFFFF, 0xFF},
  };
  for (const MaskCase& c : cases) {
    PixelFormat format = PixelFormat::Masks(c.red, c.green, c.blue);
    EXPECT_EQ(format.Pixel(c.rgb), c.pixel) << c.screen;
    EXPECT_EQ(format.Pixel(0x000000), 0u) << c.screen;
  }
}

TEST(PixelFormat, ShowsAColourOfAColourMapByTheNearestEntry) {
  PixelFormat format =
      PixelFormat::Indexed({{0x000000, 7}, {0x5555FF, 3}, {0xFFFFFF, 200}, {0xAA00AA, 9}});
  EXPECT_EQ(format.Pixel(0x5555FF), 3u);  // exact
  EXPECT_EQ(format.Pixel(0xFFFFFF), 200u);
  EXPECT_EQ(format.Pixel(0x000000), 7u);
  EXPECT_EQ(format.Pixel(0x9922A0), 9u);  // a blend at an edge: the nearest
  EXPECT_EQ(format.Pixel(0x9922A0), 9u);  // and again, looked up
  EXPECT_EQ(format.Pixel(0x6060F0), 3u);
}

}  // namespace
}  // namespace screen
