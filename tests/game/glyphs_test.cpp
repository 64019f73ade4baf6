// The font table holds only what the program can show, found in the game's texts at build time:
// whatever the game prints on any of its screens has a glyph of its own, of the width the text
// grid gives it, and nothing else is in the table.
#include "screen/font.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Every character on the screen that has no glyph of its own, or not of its width.
std::string MissingGlyphs(const Session& s) {
  std::string missing;
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      const screen::Cell& cell = s.CellAt(column, row);
      if (cell.part == screen::Cell::kRight) continue;
      const bool wide = cell.part == screen::Cell::kLeft;
      if (!screen::HasGlyph(cell.ch) || screen::FindGlyph(cell.ch).wide != wide) {
        std::string ch;
        screen::AppendUtf8(ch, cell.ch);
        missing += " \"" + ch + "\" at " + std::to_string(column) + "," + std::to_string(row);
      }
    }
  }
  return missing;
}

TEST_F(GameTest, EveryCharacterOfEveryScreenHasItsGlyph) {
  struct Step {
    const char* screen;
    std::string keys;
  };
  const Step steps[] = {
      {"the disk-count prompt", ""},
      {"a refused count", "x9"},
      {"five disks dealt", "5"},
      {"four, after command 8", "84"},
      {"three, after command 7",
       "83"
       "7"},
      {"two", "82"},
      {"a lifted disk", "1"},
      {"a refused placement", "2"},
      {"put back", "0"},
      {"solved", kSolve2},
      {"a replay paused", "5 "},
      {"the replay resumed and stopped", " \r"},
      {"a move taken back", "6"},
      {"the completion check again", "4"},
      {"the end", "9"},
  };
  StartProgram();
  for (const Step& step : steps) {
    Keys(step.keys);
    EXPECT_EQ(MissingGlyphs(s), "") << step.screen << ", where the screen reads:\n"
                                    << [&] {
                                         std::string rows;
                                         for (int row = 0; row < screen::kRows; ++row)
                                           rows += s.Row(row) + "\n";
                                         return rows;
                                       }();
  }
}

TEST(FontTable, HoldsOnlyWhatTheProgramCanShow) {
  // Printable ASCII and the game's own characters, a few score; not a whole font's tens of
  // thousands.
  EXPECT_LT(screen::kFontEntryCount, 400u);
  for (char32_t ch = 0x20; ch < 0x7F; ++ch)
    EXPECT_TRUE(screen::HasGlyph(ch)) << static_cast<char>(ch);
  // A character of no text of the game has none, and shows the placeholder.
  EXPECT_FALSE(screen::HasGlyph(U'漢'));
  EXPECT_TRUE(screen::FindGlyph(U'漢').wide);
}

}  // namespace
}  // namespace game_test
