// What the screen says, for a screen reader: its texts and the disks on its poles, read off the
// screen model as it is drawn (the text grid and the board's picture), never from the game's
// rules or state. DEPARTURE: the page tells it to a screen reader through a live region.
#pragma once

#include <string>
#include <vector>

#include "screen/model.h"

namespace screen {

// One thing the screen says, under a name that stays while it stands in its place: a text of
// the grid ("r3c66": row 3 from column 66), or a pole's disks ("pole1").
struct SpokenLine {
  std::string key;
  std::string text;
  bool operator==(const SpokenLine&) const = default;
};

// In reading order: the texts row by row, each a run of characters that no two blanks part,
// then the poles from 1 to 3, each its disks from the bottom: colour (白 the first set, 青 the
// second, 灰 a lifted disk) and size (1 the smallest in play), as "１：白3 白2 青1"; a pole
// with no disk reads "１：なし". Without a board drawn, no pole is said.
std::vector<SpokenLine> SpokenScreen(const Model& model);

}  // namespace screen
