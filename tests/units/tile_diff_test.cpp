// The changed tiles a present sends: which, how they merge, and what is left shown.
#include "screen/units/tile_diff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/model.h"

namespace screen {
namespace {

class TileDiff : public ::testing::Test {
 protected:
  void Set(int x, int y, std::uint32_t colour = 0xFFFFFF) { picture[y * kWidth + x] = colour; }

  std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(kWidth * kHeight, 0);
  std::vector<std::uint32_t> shown = std::vector<std::uint32_t>(kWidth * kHeight, 0);
};

TEST_F(TileDiff, NothingChangedGivesNothing) {
  EXPECT_TRUE(ChangedTiles(picture.data(), shown.data()).empty());
}

TEST_F(TileDiff, OnePixelGivesItsWholeTileAtTheTileCorners) {
  struct Case {
    int x, y;
    Rect tile;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 64, 16}},
      {63, 15, {0, 0, 64, 16}},
      {64, 16, {64, 16, 64, 16}},
      {639, 399, {576, 384, 64, 16}},
  };
  for (const Case& c : cases) {
    std::fill(picture.begin(), picture.end(), 0);
    std::fill(shown.begin(), shown.end(), 0);
    Set(c.x, c.y);
    EXPECT_EQ(ChangedTiles(picture.data(), shown.data()), std::vector<Rect>{c.tile})
        << c.x << "," << c.y;
  }
}

TEST_F(TileDiff, RunsAlongABandAreOneAndStackedRunsOfTheSameColumnsMerge) {
  // Tiles 2..4 of bands 0..2: one rectangle. Tiles 2..3 of band 3: narrower, a rectangle of its
  // own. Tile 7 of band 0 and tile 9 of band 1: apart, not merged.
  for (int y = 0; y < 48; ++y)
    for (int x = 128; x < 320; x += 63)
      Set(x, y);
  Set(130, 50);
  Set(250, 60);
  Set(7 * 64, 3);
  Set(9 * 64 + 1, 20);
  const std::vector<Rect> expected = {
      {128, 0, 192, 48},
      {448, 0, 64, 16},
      {576, 16, 64, 16},
      {128, 48, 128, 16},
  };
  EXPECT_EQ(ChangedTiles(picture.data(), shown.data()), expected);
}

TEST_F(TileDiff, WhatIsShownIsBroughtUpToDate) {
  Set(100, 100, 0x123456);
  Set(500, 300, 0xABCDEF);
  EXPECT_EQ(ChangedTiles(picture.data(), shown.data()).size(), 2u);
  EXPECT_EQ(shown, picture);
  EXPECT_TRUE(ChangedTiles(picture.data(), shown.data()).empty());
}

}  // namespace
}  // namespace screen
