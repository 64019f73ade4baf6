// The screen model and the drawing and printing operations on it.
#include "screen/model.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "screen/backend.h"
#include "screen/font.h"
#include "screen/screen.h"

namespace screen {
namespace {

// Each test starts on a cleared screen with the identity drawing area and no backend.
class Ops : public ::testing::Test {
 protected:
  // The operations all draw on the one model that TheModel() returns, so without this reset a test
  // would see the text, colour and drawing area of the test before it. The window of 0..639 by
  // 0..399 makes one world unit one pixel, which lets the tests below give pixel positions to
  // $PsLINE.
  void SetUp() override {
    InstallBackend(nullptr);
    TheModel().Reset();
    $PsWINDOW1(0, 0, 639, 399);
    $PsCOLOR(7);
  }
  const Model& m() const { return TheModel(); }

  // The pixels of colour c inside the rectangle, counted.
  int Count(int x1, int y1, int x2, int y2, int c) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x)
        n += m().GraphicsPixel(x, y) == c;
    }
    return n;
  }
  int CountAll(int c) const { return Count(0, 0, kWidth - 1, kHeight - 1, c); }
};

// With kAbsolute, x2 and y2 are the opposite corner; with kRelative they are the distance from the
// first one. The relative case starts at (18, 284) and adds (140, 15), so it must end at (158,
// 299).
struct BoxCase {
  const char* name;
  float x1, y1;
  Relative relative;
  float x2, y2;
  int left, top, right, bottom;  // the pixels the box must cover, inclusive
};

TEST_F(Ops, FilledBoxesCoverBothCornersInAnyOrderAndClip) {
  const BoxCase cases[] = {
      {"plain", 80, 120, kAbsolute, 96, 300, 80, 120, 96, 300},
      {"swapped", 96, 300, kAbsolute, 80, 120, 80, 120, 96, 300},
      {"relative", 18, 284, kRelative, 140, 15, 18, 284, 158, 299},
      {"one pixel", 5, 5, kAbsolute, 5, 5, 5, 5, 5, 5},
      {"clipped", -20, -30, kAbsolute, 700, 10, 0, 0, 639, 10},
      {"clipped bottom right", 630, 390, kRelative, 50, 50, 630, 390, 639, 399},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case draws in colour 13, so the box of the case before must go first or CountAll would
    // include it.
    $PsCLS();
    $PsLINE(c.x1, c.y1, c.relative, c.x2, c.y2, 13, screen::kFilledBox);
    const int area = (c.right - c.left + 1) * (c.bottom - c.top + 1);
    // The two counts work as a pair: the first proves that the box has no holes, the second that
    // no pixel of its colour lies elsewhere. For "plain" both are 17 * 181 = 3077.
    EXPECT_EQ(Count(c.left, c.top, c.right, c.bottom, 13), area);
    EXPECT_EQ(CountAll(13), area) << "nothing outside the box";
  }
}

TEST_F(Ops, BoxEntirelyOffScreenDrawsNothing) {
  // One box lies past the bottom right corner, the other past the top left. Moving the corners
  // onto the screen instead of clipping would leave a pixel at (639, 399) or (0, 0).
  $PsLINE(700, 500, kAbsolute, 800, 600, 4, screen::kFilledBox);
  $PsLINE(-50, -50, kAbsolute, -1, -1, 4, screen::kBox);
  EXPECT_EQ(CountAll(4), 0);
}

TEST_F(Ops, OutlineDrawsOnlyTheEdges) {
  $PsLINE(10, 20, kRelative, 20, 15, 5, screen::kBox);  // 21 by 16 pixels
  EXPECT_EQ(Count(10, 20, 30, 35, 5), 2 * 21 + 2 * 14);
  EXPECT_EQ(m().GraphicsPixel(10, 20), 5);
  EXPECT_EQ(m().GraphicsPixel(30, 35), 5);
  EXPECT_EQ(m().GraphicsPixel(11, 21), 0) << "inside stays";
  EXPECT_EQ(m().GraphicsPixel(29, 34), 0);
  EXPECT_EQ(CountAll(5), 2 * 21 + 2 * 14);
}

TEST_F(Ops, DrawingAreaMapsWorldCoordinates) {
  $PsWINDOW1(0, 0, 319, 199);  // every world unit two pixels (rounded)
  $PsLINE(0, 0, kAbsolute, 319, 199, 2, screen::kFilledBox);
  // World corner (319, 199) has to land on pixel (639, 399). A plain doubling would give (638,
  // 398) and leave the last column and row bare.
  EXPECT_EQ(CountAll(2), kWidth * kHeight);
}

TEST_F(Ops, CoordinatesRoundToTheNearestPixelHalvesAwayFromZero) {
  $PsWINDOW1(2, 0, 1280, 798);  // pixel x is (x - 2) / 2, pixel y is y / 2
  const struct {
    float x;
    int pixel;  // -1: left of the picture, nothing drawn
  } cases[] = {{4, 1}, {5, 2}, {7, 3}, {6.9f, 2}, {7.1f, 3}, {1.2f, 0}, {1, -1}, {0.9f, -1}};
  for (const auto& c : cases) {
    $PsCLS();
    $PsLINE(c.x, 100, kAbsolute, c.x, 100, 4, screen::kFilledBox);
    EXPECT_EQ(CountAll(4), c.pixel < 0 ? 0 : 1) << c.x;
    if (c.pixel >= 0) {
      EXPECT_EQ(m().GraphicsPixel(c.pixel, 50), 4) << c.x;
    }
  }
}

TEST_F(Ops, PrintSeparatorsAndLineEnd) {
  $PsLOCATE(40, 2);
  $PsPRINTs();
  $PsPRINT5("ab", screen::kSameLine);
  $PsPRINT5("cd", screen::kSameLine);
  $PsPRINTend();
  // From column 40, "ab" and "cd" take four cells. $PsPRINTend adds no line end after kSameLine,
  // so the "e" printed next continues at column 44.
  EXPECT_EQ(m().column(), 44);
  EXPECT_EQ(m().row(), 2);
  $PsPRINTs();
  $PsPRINT5("e", screen::kNewLine);
  $PsPRINTend();
  EXPECT_EQ(m().column(), 0);
  EXPECT_EQ(m().row(), 3);
  EXPECT_EQ(m().RowText(2), std::string(40, ' ') + "abcde");
  $PsPRINT5("x", screen::kNextZone);  // comma: next print zone of 14 columns
  EXPECT_EQ(m().column(), 14);
}

TEST_F(Ops, NumbersPrintWithSignPlaceAndTrailingBlank) {
  // Negative zero prints without a minus, a fraction has no zero before its point, and 1e10 goes
  // over to the exponent form while the seven digits of 1234567 are still written out.
  const struct {
    float value;
    const char* text;
  } cases[] = {{3, " 3 "},         {0, " 0 "},         {-0.0f, " 0 "},         {-7, "-7 "},
               {500, " 500 "},     {20001, " 20001 "}, {1234567, " 1234567 "}, {0.5f, " .5 "},
               {-2.25f, "-2.25 "}, {1e10f, " 1E+10 "}};
  for (const auto& c : cases) {
    $PsCLS();
    $PsPRINT4(c.value, screen::kSameLine);
    // RowText() leaves out the blanks at the end of a row, so the trailing blank is put back from
    // the cursor: for 3 the row reads " 3", the cursor stands at column 3, and one space is added.
    EXPECT_EQ(m().RowText(0) + std::string(m().column() - m().RowText(0).size(), ' '), c.text)
        << c.value;
  }
}

TEST_F(Ops, TextShowsItsGlyphInItsColourOverGraphics) {
  $PsLINE(0, 0, kAbsolute, 639, 399, 9, screen::kFilledBox);
  $PsCOLOR(0);
  $PsLOCATE(10, 20);
  $PsPRINT5("１", screen::kNewLine);
  const Cell& cell = m().At(10, 20);
  EXPECT_EQ(cell.ch, U'１');
  EXPECT_EQ(cell.colour, 0);
  EXPECT_EQ(cell.part, Cell::kLeft);
  EXPECT_EQ(m().At(11, 20).part, Cell::kRight);

  // The glyph's set pixels show the text colour, every other pixel the graphics.
  const Glyph g = FindGlyph(U'１');
  int set = 0;
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < 16; ++dx) {
      const bool on = (((g.bits[2 * dy] << 8) | g.bits[2 * dy + 1]) >> (15 - dx)) & 1;
      set += on;
      EXPECT_EQ(m().ComposedPixel(80 + dx, RowTop(20) + dy), on ? 0 : 9);
    }
  }
  EXPECT_GT(set, 10);
  EXPECT_EQ(RowTop(20), 333) << "row 20 starts at floor(400*20/24)";
  EXPECT_EQ(m().GraphicsPixel(85, 340), 9) << "text leaves the graphics plane alone";

  // A box drawn later does not erase the text in front of it.
  $PsLINE(0, 0, kAbsolute, 639, 399, 3, screen::kFilledBox);
  EXPECT_EQ(m().At(10, 20).ch, U'１');
}

TEST_F(Ops, SpacesShowOnlyGraphics) {
  $PsLINE(0, 0, kAbsolute, 639, 399, 9, screen::kFilledBox);
  $PsLOCATE(0, 0);
  $PsPRINT5("AB", screen::kSameLine);
  $PsLOCATE(0, 0);
  $PsPRINT5($PfSPACE24(2), screen::kSameLine);
  // The range spans both cells, 8 pixels wide each, and one pixel row more than a glyph's 16.
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(m().ComposedPixel(x, y), 9);
  }
}

TEST_F(Ops, OverwritingHalfAFullWidthCharacterBlanksTheOtherHalf) {
  // The old character fills columns 10 and 11. Writing on either one must turn the other into a
  // single blank, since half a character cannot stand alone.
  const struct {
    const char* name;
    int column;
    int blank_left, blank_right;  // the cell of the old character that must be blank
  } cases[] = {{"left half", 10, 11, 11}, {"right half", 11, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    $PsCLS();
    $PsLOCATE(10, 5);
    $PsPRINT5("円", screen::kSameLine);
    $PsLOCATE(c.column, 5);
    $PsPRINT5("x", screen::kSameLine);
    EXPECT_EQ(m().At(c.column, 5).ch, U'x');
    EXPECT_EQ(m().At(c.blank_left, 5).ch, U' ');
    EXPECT_EQ(m().At(c.blank_left, 5).part, Cell::kSingle);
  }
  // A full-width character over the right half of one and the left half of the next.
  $PsCLS();
  $PsLOCATE(0, 1);
  $PsPRINT5("円盤", screen::kSameLine);
  $PsLOCATE(1, 1);
  $PsPRINT5("数", screen::kSameLine);
  // The two characters held columns 0..1 and 2..3, and the new one takes 1..2. Columns 0 and 3 are
  // the orphaned halves; the blank in column 3 is at the row's end and so missing from the text.
  EXPECT_EQ(m().RowText(1), " 数");
  EXPECT_EQ(m().At(0, 1).part, Cell::kSingle);
  EXPECT_EQ(m().At(3, 1).part, Cell::kSingle);
}

TEST_F(Ops, TextNeverLeavesTheGrid) {
  $PsLOCATE(78, 23);
  $PsPRINT5("abcdefgh円盤の数", screen::kNewLine);  // runs past the last column of the last row
  $PsPRINT5("more", screen::kNewLine);
  // The row still ends in "ab" after "more" was printed, so output past the last row neither
  // scrolls this row away nor writes over its last two cells.
  EXPECT_EQ(m().RowText(23).substr(78), "ab");
  $PsLOCATE(79, 3);
  $PsPRINT5("円", screen::kSameLine);  // a full-width character does not fit the last column
  EXPECT_EQ(m().At(79, 3).ch, U' ');
  EXPECT_EQ(m().At(0, 4).ch, U'円');
  // For positions outside the grid the test asks only that printing there returns; it does not fix
  // where the characters go.
  $PsLOCATE(200, 100);
  $PsPRINT5("x", screen::kNewLine);
  $PsLOCATE(-5, -5);
  $PsPRINT5("y", screen::kNewLine);
  SUCCEED();
}

TEST_F(Ops, ClearErasesTextAndGraphics) {
  $PsLINE(0, 0, kAbsolute, 639, 399, 11, screen::kFilledBox);
  $PsLOCATE(5, 5);
  $PsPRINT5("おめでとう！", screen::kNewLine);
  $PsCLS();
  EXPECT_EQ(CountAll(0), kWidth * kHeight);
  for (int r = 0; r < kRows; ++r)
    EXPECT_EQ(m().RowText(r), "");
  EXPECT_EQ(m().column(), 0);
  EXPECT_EQ(m().row(), 0);
}

// Whether two models hold the same: every cell, the text position and colour, and with
// graphics, every pixel of the graphics.
::testing::AssertionResult SameModel(const Model& a, const Model& b, bool graphics = false) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell &x = a.At(column, row), &y = b.At(column, row);
      if (x.ch != y.ch || x.colour != y.colour || x.part != y.part || x.glyph != y.glyph) {
        return ::testing::AssertionFailure()
               << "cell " << column << "," << row << ": '" << a.RowText(row) << "' against '"
               << b.RowText(row) << "'";
      }
    }
  }
  for (int y = 0; graphics && y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (a.GraphicsPixel(x, y) != b.GraphicsPixel(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    }
  }
  if (a.column() != b.column() || a.row() != b.row() || a.colour() != b.colour()) {
    return ::testing::AssertionFailure()
           << "position " << a.column() << "," << a.row() << " colour " << int{a.colour()}
           << " against " << b.column() << "," << b.row() << " colour " << int{b.colour()};
  }
  return ::testing::AssertionSuccess();
}

// A text printed whole, on a model that tracks its tiles or on one that does not (a kept game
// played back), leaves just what its characters put one by one leave, however often the same
// text comes back to the same place, and whatever was drawn over it in between.
TEST(Text, PrintedWholeOrUntrackedItIsItsCharactersOneByOne) {
  std::mt19937 random(7);
  const auto any = [&random](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const std::string texts[] = {
      "移動する",       "  円盤の棒番号",     "     ",    "x",    "回目", "",
      "（２から５枚）", std::string(33, ' '), "\xE7\xA7", "Ａb１"};
  const struct {
    int column, row;
  } places[] = {{66, 5}, {66, 6}, {67, 5},  {75, 16}, {79, 16}, {80, 10},
                {-3, 2}, {0, 23}, {78, 23}, {0, 24},  {70, 3}};
  Model whole, untracked, one_by_one;
  untracked.Untracked();
  for (int step = 0; step < 3000; ++step) {
    const int op = any(12);
    const auto colour = static_cast<std::uint8_t>(any(3));
    for (Model* m : {&whole, &untracked, &one_by_one}) {
      if (op == 0) {
        m->FillBox(520, 40, 560 + colour, 60, colour);
      } else if (op == 1 && step % 50 == 0) {
        m->Clear();
      } else {
        m->Locate(places[op % std::size(places)].column, places[op % std::size(places)].row);
        m->SetColour(colour);
      }
    }
    if (op < 2) continue;
    const std::string& text = texts[any(static_cast<int>(std::size(texts)))];
    whole.PutText(text);
    untracked.PutText(text);
    for (std::size_t at = 0; at < text.size();)
      one_by_one.Put(NextUtf8(text, at));
    ASSERT_TRUE(SameModel(whole, one_by_one)) << "step " << step << ", '" << text << "'";
    ASSERT_TRUE(SameModel(untracked, one_by_one)) << "step " << step << ", '" << text << "'";
  }
  EXPECT_TRUE(SameModel(untracked, one_by_one, true));
}

TEST(Val, NumberTheTextBeginsWith) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"3", 3},
               {"0", 0},
               {"9", 9},
               {"  42x", 42},
               {"-5", -5},
               {"+7", 7},
               {"2.5", 2.5f},
               {".5", 0.5f},
               {"1e3", 1000},
               {"1e", 1},
               {"a", 0},
               {" ", 0},
               {"", 0},
               {"\r", 0},
               {"-", 0},
               {"１", 0},
               {"1e99", 0},
               {"12345678", 12345678},
               {"123456789", 123456789.0f}};
  for (const auto& c : cases)
    EXPECT_EQ($PfVAL(c.text), c.value) << '"' << c.text << '"';
}

TEST(Texts, ConstantsSpacesCharactersAndComparison) {
  EXPECT_EQ($PbFldConst("回目"), "回目");
  EXPECT_EQ($PfSPACE24(5), "     ");
  EXPECT_EQ($PfSPACE24(0), "");
  EXPECT_EQ($PfSPACE24(-3), "");
  EXPECT_EQ($PfCHR24(13), "\r");
  EXPECT_EQ($PfCHR24(65), "A");
  // The comparison answers true for equal texts, not 0 as strcmp would.
  EXPECT_TRUE($PbCMP5($PfCHR24(13), "\r"));
  EXPECT_FALSE($PbCMP5(" ", ""));
}

TEST(Font, MissingCharacterShowsAVisiblePlaceholder) {
  for (char32_t ch : {char32_t{0xE000}, char32_t{0x10FFFD}, char32_t{0x2FFFF}, char32_t{U'漢'}}) {
    const Glyph g = FindGlyph(ch);
    int set = 0;
    // A wide glyph has 16 rows of two bytes, a narrow one 16 of one. The count is of bytes that
    // are not zero, not of pixels.
    for (int i = 0; i < (g.wide ? 32 : 16); ++i)
      set += g.bits[i] != 0;
    EXPECT_GT(set, 4) << std::hex << static_cast<unsigned>(ch);
  }
  Model model;
  model.PutText("\xFF\xFE");  // malformed UTF-8 prints placeholders, no crash
  EXPECT_EQ(model.column(), 2);
}

}  // namespace
}  // namespace screen
