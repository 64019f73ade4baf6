// DEPARTURE: the board answers a pointer. The routines read keys only; this table lets the
// runtime turn a press into the key the routine waits for, so a press does what its key does.
#include "game/pointing.h"

#include <string>

#include "game/board.h"
#include "game/prompts.h"
#include "screen/model.h"

namespace {

using board::LevelTop;
using board::PoleCentre;
using screen::PointerArea;

// A pole and all that is drawn for it: as wide as its largest disk (so the 19 pixels between two
// poles' disks take nothing), from the pole's top through its disks and the base bar under it
// down to its label box.
constexpr int kPoleHalfWidth = board::kHalfWidthPerSize * board::kLargestSize;

std::string Digit(int n) {
  return std::string(1, static_cast<char>('0' + n));
}

PointerArea Pole(int pole, bool starts_drag, bool ends_drag) {
  PointerArea area{PoleCentre(pole) - kPoleHalfWidth, board::kPoleTop,
                   PoleCentre(pole) + kPoleHalfWidth, board::kLabelBottom, Digit(pole)};
  area.starts_drag = starts_drag;
  area.ends_drag = ends_drag;
  return area;
}

// A text of the grid, from its first column over `columns` cells of one row.
PointerArea Text(int column, int row, int columns, const std::string& key) {
  return PointerArea{screen::ColumnLeft(column), screen::RowTop(row),
                     screen::ColumnLeft(column + columns) - 1, screen::RowTop(row + 1) - 1, key};
}

// The command legend: "５：復元" at column 68 of row 19 down to "９：終了" at row 23, each as
// wide as its text (full-width characters, two columns each).
void AddLegend(std::vector<PointerArea>& areas) {
  constexpr int kCharacters[] = {4, 5, 6, 6, 4};
  for (int command = 5; command <= 9; ++command)
    areas.push_back(Text(68, 19 + command - 5, 2 * kCharacters[command - 5], Digit(command)));
}

}  // namespace

screen::PointerMap BoardPointerMap() {
  // The disk count: the height of the stack to deal, pointed at on any pole. Level n of a pole,
  // where the top disk of a set of n stands once dealt, gives n, for 2 to 5; the empty board
  // stays as it is drawn.
  screen::PointerPrompt count{prompts::kCountColumn, prompts::kCountRow, {}};
  for (int pole = 1; pole <= 3; ++pole) {
    for (int level = 2; level <= 5; ++level) {
      count.areas.push_back(PointerArea{PoleCentre(pole) - kPoleHalfWidth, LevelTop(level),
                                        PoleCentre(pole) + kPoleHalfWidth,
                                        LevelTop(level) + board::kDiskHeight, Digit(level)});
    }
  }
  // The source: a pole lifts its top disk (and may start a drag to another); a command line
  // types its command.
  screen::PointerPrompt source{prompts::kSourceColumn, prompts::kSourceRow, {}};
  for (int pole = 1; pole <= 3; ++pole)
    source.areas.push_back(Pole(pole, true, false));
  AddLegend(source.areas);
  // The destination: a pole puts the lifted disk there (where a drag may end); "(取消：0)" at
  // columns 71 to 79 of row 15 puts it back; the legend types its keys, which the routine
  // refuses here as it refuses them typed.
  screen::PointerPrompt destination{prompts::kDestinationColumn, prompts::kDestinationRow, {}};
  for (int pole = 1; pole <= 3; ++pole)
    destination.areas.push_back(Pole(pole, false, true));
  destination.areas.push_back(Text(71, 15, 9, "0"));
  AddLegend(destination.areas);
  // During a replay the routine polls for keys: a press anywhere pauses or resumes it, as the
  // space key does.
  return screen::PointerMap{{count, source, destination}, " "};
}
