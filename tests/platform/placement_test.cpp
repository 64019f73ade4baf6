// Where the picture goes in a window of any size and pixel density, and the first window's scale.
#include "screen/placement.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(Placement, LargestWholeScaleCentredOrAFractionWhenEvenOneDoesNotFit) {
  struct Case {
    int width, height;
    Rect rect;
    int scale;
  };
  const Case cases[] = {
      {640, 400, {0, 0, 640, 400}, 1},
      {1280, 800, {0, 0, 1280, 800}, 2},
      // Not quite twice: scale 1, centred.
      {1279, 800, {319, 200, 640, 400}, 1},
      // Wide and tall windows: black bars on the sides or above and below.
      {1920, 1080, {320, 140, 1280, 800}, 2},
      {700, 1000, {30, 300, 640, 400}, 1},
      // A drawable of twice the window's pixels (a dense display): the picture keeps its size
      // on the screen at twice the scale.
      {3840, 2160, {320, 80, 3200, 2000}, 5},
      {2560, 1600, {0, 0, 2560, 1600}, 4},
      // Smaller than the picture: shrunk by a fraction, keeping its shape.
      {320, 400, {0, 100, 320, 200}, 0},
      {639, 399, {0, 0, 638, 399}, 0},
      {1, 1, {0, 0, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    const Placement place = PlacePicture(c.width, c.height);
    EXPECT_EQ(place.rect, c.rect) << c.width << "x" << c.height << ": got " << place.rect.x << ","
                                  << place.rect.y << " " << place.rect.w << "x" << place.rect.h;
    EXPECT_EQ(place.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(place.whole(), c.scale >= 1);
  }
}

TEST(Placement, FirstWindowIsTheLargestWholeScaleThatFitsWithItsFrame) {
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {1920, 1080 - 40, 2},  // a panel at the bottom
      {1280, 800, 1},        // exactly twice leaves no room for the frame
      {1280 + 16, 800 + 64, 2}, {3840, 2160, 5}, {800, 600, 1}, {320, 200, 1},  // never less than 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(InitialScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace screen
