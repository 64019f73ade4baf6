// The tiles a present sends: which a drawing marks, how they merge into rectangles, and that
// composing only them keeps a picture exactly as composing all of it would.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "screen/model.h"
#include "screen/picture.h"

namespace screen {
namespace {

TEST(Tiles, APixelMarksItsWholeTileAtTheTileCorners) {
  struct Case {
    int x, y;
    Rect tile;
  };
  const Case cases[] = {
      {0, 0, {0, 0, kTileWidth, kTileHeight}},
      {kTileWidth - 1, kTileHeight - 1, {0, 0, kTileWidth, kTileHeight}},
      {kTileWidth, kTileHeight, {kTileWidth, kTileHeight, kTileWidth, kTileHeight}},
      {kWidth - 1,
       kHeight - 1,
       {kWidth - kTileWidth, kHeight - kTileHeight, kTileWidth, kTileHeight}},
  };
  for (const Case& c : cases) {
    Tiles tiles;
    EXPECT_TRUE(tiles.Rects().empty());
    tiles.Mark(c.x, c.y, c.x, c.y);
    EXPECT_EQ(tiles.Rects(), std::vector<Rect>{c.tile}) << c.x << "," << c.y;
  }
}

TEST(Tiles, RunsAlongABandAreOneAndStackedRunsOfTheSameColumnsMerge) {
  constexpr int w = kTileWidth, h = kTileHeight;
  Tiles tiles;
  tiles.Mark(2 * w, 0, 5 * w - 1, 3 * h - 1);      // tiles 2..4 of bands 0..2: one rectangle
  tiles.Mark(2 * w + 3, 3 * h, 4 * w - 1, 3 * h);  // tiles 2..3 of band 3: narrower, its own
  tiles.Mark(7 * w, 1, 7 * w, 1);                  // tile 7 of band 0 and tile 9 of band 1:
  tiles.Mark(9 * w + 1, h + 1, 9 * w + 1, h + 1);  // apart, not merged
  const std::vector<Rect> expected = {
      {2 * w, 0, 3 * w, 3 * h},
      {7 * w, 0, w, h},
      {9 * w, h, w, h},
      {2 * w, 3 * h, 2 * w, h},
  };
  EXPECT_EQ(tiles.Rects(), expected);
  tiles.Clear();
  EXPECT_FALSE(tiles.any());
  tiles.MarkAll();
  EXPECT_EQ(tiles.Rects(), (std::vector<Rect>{Rect{0, 0, kWidth, kHeight}}));
}

// The tiles that hold the box from (x1, y1) to (x2, y2), as one rectangle.
Rect Covering(int x1, int y1, int x2, int y2) {
  const int left = x1 / kTileWidth * kTileWidth, top = y1 / kTileHeight * kTileHeight;
  return Rect{left, top, (x2 / kTileWidth + 1) * kTileWidth - left,
              (y2 / kTileHeight + 1) * kTileHeight - top};
}

// What each drawing marks: the tiles of the pixels it changed, no fewer (or the window would
// keep a stale piece) and, for a box or a character, no more.
TEST(Tiles, ADrawingMarksTheTilesOfWhatItChanged) {
  Model m;
  m.FillBox(0, 0, kWidth - 1, kHeight - 1, 9);
  m.TakeChanged();
  m.FillBox(40, 16, 70, 23, 3);
  EXPECT_EQ(m.TakeChanged().Rects(), std::vector<Rect>{Covering(40, 16, 70, 23)});
  // The same box again changes and marks nothing; a bigger one over it in its colour marks
  // only the bands where it differs.
  m.FillBox(40, 16, 70, 23, 3);
  EXPECT_FALSE(m.changed().any());
  m.FillBox(40, 16, 70, 40, 3);
  EXPECT_EQ(m.TakeChanged().Rects(), std::vector<Rect>{Covering(40, 24, 70, 40)});
  // A character marks its cell's glyph rows: column 12 at row 5 is x 96..103, y 83..98.
  m.Locate(12, 5);
  m.PutText("A");
  EXPECT_EQ(m.TakeChanged().Rects(), std::vector<Rect>{Covering(96, 83, 103, 98)});
  // Clearing marks everything.
  m.Clear();
  EXPECT_TRUE(m.TakeChanged().all());
}

// Composing the marked tiles over the picture as it was shown gives what composing all of it
// gives, after any drawing: boxes and lines anywhere, text of both widths overwriting itself
// by halves, at the grid's edges.
TEST(Tiles, ComposingOnlyTheMarkedTilesKeepsThePictureExact) {
  std::mt19937 random(18);
  const auto any = [&random](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const std::string texts[] = {"移動", "A", "  ", "円盤の数", "x=1", "　"};
  Model m;
  std::vector<std::uint32_t> shown(kWidth * kHeight), whole(kWidth * kHeight);
  for (int step = 0; step < 300; ++step) {
    for (int op = any(4); op >= 0; --op) {
      const auto colour = static_cast<std::uint8_t>(any(16));
      switch (any(4)) {
        case 0: {
          const int x = any(kWidth + 40) - 20, y = any(kHeight + 40) - 20;
          m.FillBox(x, y, x + any(120) - 60, y + any(40) - 20, colour);
          break;
        }
        case 1: {
          const int x = any(kWidth), y = any(kHeight);
          m.OutlineBox(x, y, x + any(200), y + any(60), colour);
          break;
        }
        case 2:
          m.Locate(any(kColumns), any(kRows));
          m.SetColour(colour);
          m.PutText(texts[any(6)]);
          break;
        default:
          if (any(20) == 0) m.Clear();
          break;
      }
    }
    for (const Rect& part : m.TakeChanged().Rects())
      m.ComposeRgb(shown.data(), part);
    m.ComposeRgb(whole.data());
    ASSERT_EQ(shown, whole) << "after step " << step;
  }
}

// A part's composition writes its own pixels and none else; the page's bytes are R, G, B, A.
TEST(Tiles, APartIsComposedAloneInEitherByteOrder) {
  Model m;
  m.FillBox(0, 0, kWidth - 1, kHeight - 1, 12);  // 0x55FF55
  m.Locate(3, 1);
  m.SetColour(10);  // 0xFF5555
  m.PutText("円盤");
  const Rect part{32, 16, 2 * kTileWidth, 2 * kTileHeight};
  std::vector<std::uint32_t> argb(kWidth * kHeight, 0x12345678u);
  std::vector<std::uint8_t> rgba(kWidth * kHeight * 4, 0x5A);
  m.ComposeRgb(argb.data(), part);
  m.ComposeRgba(rgba.data(), part);
  int outside = 0, text = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
      const bool in = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
      if (!in) {
        outside += argb[i] != 0x12345678u || rgba[4 * i] != 0x5A || rgba[4 * i + 3] != 0x5A;
        continue;
      }
      const std::uint32_t want = 0xFF000000u | kPalette[m.ComposedPixel(x, y)];
      ASSERT_EQ(argb[i], want) << x << "," << y;
      const std::uint8_t* bytes = &rgba[4 * i];
      ASSERT_EQ(bytes[0], (want >> 16) & 0xFF) << x << "," << y;
      ASSERT_EQ(bytes[1], (want >> 8) & 0xFF);
      ASSERT_EQ(bytes[2], want & 0xFF);
      ASSERT_EQ(bytes[3], 0xFF);
      text += m.ComposedPixel(x, y) == 10;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(text, 0) << "the part holds some of the text";
}

// A part composed into a band of rows (as the window composes a whole multiple) holds the same
// pixels as those rows of the whole picture, and the band none outside the part: bands that
// cut a text row, reach the last row, or hold a narrow part.
TEST(Tiles, APartComposedIntoABandOfRowsIsThoseRowsOfTheWhole) {
  Model m;
  m.FillBox(40, 10, 600, 390, 4);
  m.Locate(2, 1);
  m.SetColour(14);
  m.PutText("円盤の数 ABC");
  m.Locate(70, 24);
  m.PutText("移動");
  std::vector<std::uint32_t> whole(kWidth * kHeight);
  m.ComposeRgb(whole.data());
  struct Case {
    Rect part;
    int first_row;
  };
  const Case cases[] = {
      {{0, 16, kWidth, 16}, 16},                    // the first text row's top half of its glyphs
      {{0, 28, kWidth, 16}, 28},                    // through the middle of a text row
      {{8, 30, 40, 5}, 26},                         // narrow, below the band's first row
      {{560, kHeight - 16, 80, 16}, kHeight - 16},  // the last rows
  };
  for (const Case& c : cases) {
    const int rows = c.part.y + c.part.h - c.first_row;
    std::vector<std::uint32_t> band(static_cast<std::size_t>(kWidth) * rows, 0x12345678u);
    m.ComposeRgb(band.data(), c.part, c.first_row);
    for (int y = c.first_row; y < c.first_row + rows; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t got = band[static_cast<std::size_t>(y - c.first_row) * kWidth + x];
        const bool in =
            x >= c.part.x && x < c.part.x + c.part.w && y >= c.part.y && y < c.part.y + c.part.h;
        ASSERT_EQ(got, in ? whole[static_cast<std::size_t>(y) * kWidth + x] : 0x12345678u)
            << "part " << c.part.x << "," << c.part.y << " " << c.part.w << "x" << c.part.h
            << " from row " << c.first_row << ": pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace screen
