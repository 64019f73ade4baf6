// The runtime's help: every text of it stands whole in its place on the 80 by 24 grid, none
// running into the next column or off the screen, and every character has its own glyph of the
// width it takes (the font table holds the help's characters as well as the game's).
#include "screen/units/help.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "screen/font.h"
#include "screen/model.h"

namespace screen {
namespace {

// The columns a text takes, and the characters of it without a glyph of their own width.
int Columns(const std::string& text, std::string& missing) {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t ch = NextUtf8(text, at);
    const bool wide = FindGlyph(ch).wide;
    if (!HasGlyph(ch)) AppendUtf8(missing, ch);
    columns += wide ? 2 : 1;
  }
  return columns;
}

TEST(Help, EveryTextFitsItsPlaceAndHasItsGlyphs) {
  struct Place {
    std::string text;
    int column, end;  // the first column, and the column the next text begins at
  };
  std::vector<Place> places = {
      {std::string(kHelpTitle.japanese) + "　" + kHelpTitle.english, kHelpKeysColumn,
       kHelpEnglishColumn},
      {std::string(kHelpCloses.japanese) + "　" + kHelpCloses.english, kHelpEnglishColumn,
       kColumns},
  };
  for (const HelpLine& line : kHelpGoal) {
    places.push_back({line.japanese, kHelpKeysColumn, kColumns});
    places.push_back({line.english, kHelpKeysColumn, kColumns});
  }
  for (const HelpRow& row : kHelpRows) {
    places.push_back({row.keys, kHelpKeysColumn, kHelpJapaneseColumn - 1});
    places.push_back({row.japanese, kHelpJapaneseColumn, kHelpEnglishColumn - 1});
    places.push_back({row.english, kHelpEnglishColumn, kColumns});
  }
  for (const Place& place : places) {
    std::string missing;
    EXPECT_LE(place.column + Columns(place.text, missing), place.end)
        << "\"" << place.text << "\" runs past column " << place.end;
    EXPECT_EQ(missing, "") << "no glyph in \"" << place.text << "\"";
  }
  // The rows, the goal and the title all stand on the screen.
  EXPECT_LE(kHelpFirstRow + static_cast<int>(kHelpRowCount), kRows);
  EXPECT_LE(kHelpGoalRow + 2 * static_cast<int>(std::size(kHelpGoal)), kHelpFirstRow);
}

TEST(Help, IsDrawnOnItsOwnModelLightOnBlack) {
  Model help;
  DrawHelp(help);
  EXPECT_EQ(help.GraphicsPixel(0, 0), 0);
  EXPECT_EQ(help.GraphicsPixel(kWidth - 1, kHeight - 1), 0);
  EXPECT_NE(help.RowText(0).find(kHelpTitle.english), std::string::npos) << help.RowText(0);
  for (std::size_t i = 0; i < kHelpRowCount; ++i) {
    const std::string row = help.RowText(kHelpFirstRow + static_cast<int>(i));
    EXPECT_NE(row.find(kHelpRows[i].english), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace screen
