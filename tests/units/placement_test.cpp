// Where the picture goes in a window or page of any size and pixel density, how it is scaled
// there, and the first window's scale.
#include "screen/units/placement.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "screen/model.h"

namespace screen {
namespace {

std::string Describe(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

TEST(Placement, FillsTheLargestAreaOfItsShapeOrKeepsWholeMultiplesWhenAsked) {
  constexpr Fit kFill = Fit::kFill, kWhole = Fit::kWhole;
  struct Case {
    int width, height;  // the drawable, in pixels
    Fit fit;
    Rect rect;
    int scale, enlarge;
  };
  const Case cases[] = {
      // Whole multiples are exact enlargements whichever the fit.
      {640, 400, kFill, {0, 0, 640, 400}, 1, 1},
      {1280, 800, kFill, {0, 0, 1280, 800}, 2, 2},
      {1280, 800, kWhole, {0, 0, 1280, 800}, 2, 2},
      {1280, 1024, kFill, {0, 112, 1280, 800}, 2, 2},
      {1920, 1200, kFill, {0, 0, 1920, 1200}, 3, 3},
      // Full screen on a laptop's 1366 by 768: the height filled, bars at the sides. From 3
      // times, not 2, so that every pixel's centre keeps its colour.
      {1366, 768, kFill, {68, 0, 1229, 768}, 0, 3},
      {1366, 768, kWhole, {363, 184, 640, 400}, 1, 1},
      {1920, 1080, kFill, {96, 0, 1728, 1080}, 0, 3},
      {1920, 1080, kWhole, {320, 140, 1280, 800}, 2, 2},
      {3840, 2160, kFill, {192, 0, 3456, 2160}, 0, 6},
      {3840, 2160, kWhole, {320, 80, 3200, 2000}, 5, 5},
      // A pixel short of twice: filled, and barely above a whole scale the enlargement grows.
      {1279, 800, kFill, {0, 0, 1279, 799}, 0, 3},
      {1279, 800, kWhole, {319, 200, 640, 400}, 1, 1},
      {641, 401, kFill, {0, 0, 641, 401}, 0, 641},
      // A tall window: the width filled, bars above and below.
      {700, 1000, kFill, {0, 281, 700, 438}, 0, 12},
      {700, 1000, kWhole, {30, 300, 640, 400}, 1, 1},
      // Dense displays: a window of 1280 by 800 points at 1.25, 1.5 and 2 pixels a point, and
      // the laptop's full screen at 2.
      {1280 * 5 / 4, 800 * 5 / 4, kFill, {0, 0, 1600, 1000}, 0, 3},
      {1280 * 5 / 4, 800 * 5 / 4, kWhole, {160, 100, 1280, 800}, 2, 2},
      {1280 * 3 / 2, 800 * 3 / 2, kFill, {0, 0, 1920, 1200}, 3, 3},
      {1280 * 2, 800 * 2, kFill, {0, 0, 2560, 1600}, 4, 4},
      {1366 * 2, 768 * 2, kFill, {137, 0, 2458, 1536}, 0, 4},
      // Smaller than the picture: shrunk to its shape, smoothly, whichever the fit.
      {320, 400, kFill, {0, 100, 320, 200}, 0, 1},
      {320, 400, kWhole, {0, 100, 320, 200}, 0, 1},
      {639, 399, kWhole, {0, 0, 638, 399}, 0, 1},
      {1, 1, kFill, {0, 0, 1, 1}, 0, 1},
  };
  for (const Case& c : cases) {
    const Placement place = PlacePicture(c.width, c.height, c.fit);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                             (c.fit == kFill ? " filled" : " whole");
    EXPECT_EQ(place.rect, c.rect) << what << ": got " << Describe(place.rect);
    EXPECT_EQ(place.scale, c.scale) << what;
    EXPECT_EQ(place.enlarge, c.enlarge) << what;
    EXPECT_EQ(place.filter(), c.scale >= 1 ? Filter::kExact : Filter::kSharp) << what;
  }
}

// Every drawable from a sliver to a large screen: filled, the picture keeps its shape to the
// pixel and leaves black on one axis only; whole, it is the largest whole multiple that fits.
TEST(Placement, KeepsTheShapeAndStaysInsideForEverySize) {
  for (int width = 1; width <= 4000; width += 13) {
    for (int height = 1; height <= 2500; height += 11) {
      const std::string what = std::to_string(width) + "x" + std::to_string(height);
      const Placement fill = PlacePicture(width, height, Fit::kFill);
      const Rect& r = fill.rect;
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height) << what;
      ASSERT_TRUE(r.w == width || r.h == height) << what << ": " << Describe(r);
      ASSERT_LE(std::abs(r.w * kHeight - r.h * kWidth), kWidth / 2) << what << ": " << Describe(r);
      ASSERT_LE(std::abs((width - r.w) - 2 * r.x), 1) << what << ": not centred";
      ASSERT_LE(std::abs((height - r.h) - 2 * r.y), 1) << what << ": not centred";
      // The enlargement reaches the place.
      ASSERT_GE(fill.enlarge * kWidth, r.w) << what;
      ASSERT_GE(fill.enlarge * kHeight, r.h) << what;

      const Placement whole = PlacePicture(width, height, Fit::kWhole);
      const int scale = std::min(width / kWidth, height / kHeight);
      if (scale >= 1) {
        ASSERT_EQ(whole.scale, scale) << what;
        ASSERT_EQ(whole.rect.w, kWidth * scale) << what;
        ASSERT_EQ(whole.rect.h, kHeight * scale) << what;
      } else {
        ASSERT_EQ(whole.rect, fill.rect) << what;
      }
    }
  }
}

}  // namespace
}  // namespace screen
