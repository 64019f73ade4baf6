/*
 * Paints the help onto the model it is given, taking its texts and their places on the grid from
 * the header's tables. The picture is cleared first; then come the title line, the goal, the
 * program's own line if there is one, and a row for each control. Each text goes through Put,
 * which sets position and colour anew, so no text relies on where the one before it ended.
 */
#include "screen/units/help.h"

#include <string>

namespace screen {
namespace {

// Colour numbers of the help: its title, the keys, the Japanese, the English.
constexpr std::uint8_t kTitleColour = 14;
constexpr std::uint8_t kKeysColour = 14;
constexpr std::uint8_t kJapaneseColour = 15;
constexpr std::uint8_t kEnglishColour = 13;

void Put(Model& model, int column, int row, std::uint8_t colour, const std::string& text) {
  model.Locate(column, row);
  model.SetColour(colour);
  model.PutText(text);
}

}  // namespace

void DrawHelp(Model& model, const std::string& program_japanese,
              const std::string& program_english) {
  model.Reset();
  model.FillBox(0, 0, kWidth - 1, kHeight - 1, 0);
  Put(model, kHelpKeysColumn, 0, kTitleColour,
      std::string(kHelpTitle.japanese) + "　" + kHelpTitle.english);
  Put(model, kHelpEnglishColumn, 0, kEnglishColour,
      std::string(kHelpCloses.japanese) + "　" + kHelpCloses.english);
  // Two goal lines of two rows each fill rows 2 to 5, which leaves row 6 to the program's line and
  // row 7 to the first control.
  int row = kHelpGoalRow;
  for (const HelpLine& line : kHelpGoal) {
    Put(model, kHelpKeysColumn, row++, kJapaneseColour, line.japanese);
    Put(model, kHelpKeysColumn, row++, kEnglishColour, line.english);
  }
  if (!program_japanese.empty()) {
    Put(model, kHelpKeysColumn, kHelpProgramRow, kJapaneseColour, program_japanese);
    // Set flush right: a text of 20 bytes starts at column 60 and ends at 79. size() counts bytes,
    // so this holds for characters of one byte and one column.
    Put(model, kColumns - static_cast<int>(program_english.size()), kHelpProgramRow, kEnglishColour,
        program_english);
  }
  row = kHelpFirstRow;
  for (const HelpRow& help : kHelpRows) {
    Put(model, kHelpKeysColumn, row, kKeysColour, help.keys);
    Put(model, kHelpJapaneseColumn, row, kJapaneseColour, help.japanese);
    Put(model, kHelpEnglishColumn, row, kEnglishColour, help.english);
    ++row;
  }
}

}  // namespace screen
