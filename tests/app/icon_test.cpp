// The icon at every size it is made at: both sets shown alike, every disk apart from its
// neighbours, its whole square drawn.
#include "app/icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlue = 0xFF0000AA;

class IconSizes : public ::testing::TestWithParam<int> {};

TEST_P(IconSizes, ShowsBothSetsAlike) {
  const int size = GetParam();
  const std::vector<std::uint32_t> pixels = app::IconPixels(size);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
  int white = 0, blue = 0;
  for (std::uint32_t p : pixels) {
    white += p == kWhite;
    blue += p == kBlue;
  }
  // The two sets have the same disks, so they cover the same area.
  EXPECT_GT(white, 0);
  EXPECT_EQ(white, blue);
}

TEST_P(IconSizes, KeepsDisksOfNeighbouringPolesApart) {
  const int size = GetParam();
  const std::vector<std::uint32_t> pixels = app::IconPixels(size);
  ASSERT_FALSE(pixels.empty());
  for (int y = 0; y < size; ++y) {
    for (int x = 1; x < size; ++x) {
      const std::uint32_t left = pixels[y * size + x - 1], right = pixels[y * size + x];
      const bool touch = (left == kWhite && right == kBlue) || (left == kBlue && right == kWhite);
      ASSERT_FALSE(touch) << "a white and a blue disk touch at (" << x << ", " << y << ")";
    }
  }
}

TEST_P(IconSizes, DrawsItsWholeSquare) {
  const int size = GetParam();
  const std::vector<std::uint32_t> pixels = app::IconPixels(size);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      ASSERT_EQ(pixels[y * size + x] >> 24, 0xFFu) << "a hole at (" << x << ", " << y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Icon, IconSizes,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 100, 128, 256, 400));

TEST(Icon, RefusesSizesItCannotDraw) {
  for (int size : {-1, 0, 15, 401, 1 << 20})
    EXPECT_TRUE(app::IconPixels(size).empty()) << size;
}

}  // namespace
