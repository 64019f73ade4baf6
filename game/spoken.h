// What the screen says, for a screen reader: its texts and the disks on its poles, read off the
// screen model as it is drawn (the text grid and the board's picture), never from the game's
// rules or state. DEPARTURE: the page tells it to a screen reader through a live region.
#pragma once

#include <vector>

#include "screen/model.h"
#include "screen/spoken.h"

// In reading order: the texts row by row, each a run of characters that no two blanks part,
// under the name of where it stands ("r3c66": row 3 from column 66), then the poles from 1 to 3
// ("pole1"), each its disks from the bottom: colour (白 the first set, 青 the second, 灰 a lifted
// disk) and size (1 the smallest in play), as "１：白3 白2 青1"; a pole with no disk reads
// "１：なし". Without a board drawn, no pole is said.
std::vector<screen::SpokenLine> SpokenScreen(const screen::Model& model);
