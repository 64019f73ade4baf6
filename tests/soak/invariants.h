// What must hold of the game state, the move log and the picture whenever the program asks for
// the next move, shared by the random soak, the fuzzer and the long-game tests.
//
// Every check returns the empty text when everything holds, else a line that names the first
// thing that does not, with the values involved.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "screen/model.h"

namespace soak {

// A position: the number of disks on each pole and the codes on its levels 1 to the top. Levels
// above the top are not part of the position and are kept 0 here.
struct Position {
  std::array<int, 4> count{};
  std::array<std::array<int, 12>, 4> level{};

  bool operator==(const Position&) const = default;
  std::string ToString() const;
};

// One row of the move log: source pole, destination pole, disk code.
struct LogRow {
  int from = 0, to = 0, code = 0;
  bool operator==(const LogRow&) const = default;
};

// The position as the game state holds it now (poles 1 to 3, levels 1 to BES(p)).
Position CurrentPosition();
// The position a fresh deal of `disks` disks per set gives.
Position DealtPosition(int disks);
// The disk size of a code.
int SizeOf(int code);

// Plays moves on a position under the rules: the top disk of the source pole goes onto the
// destination pole. Returns the empty text, or why the move is not allowed there.
std::string ApplyMove(Position& position, const LogRow& move);

// Rows 1 to `count` of the move log.
std::vector<LogRow> LoggedMoves(int count);

// A fresh deal with the current EN followed by the first `moves` logged moves, each checked
// against the rules and against the disk code the log holds for it.
std::string ReplayLog(int moves, Position& out);

// Everything that must hold when the program waits at the source prompt: disk counts, base
// markers, sizes upwards, every disk once, whole-numbered fields, the log's poles and codes,
// and that the deal plus the logged moves gives the current position.
std::string CheckAtSourcePrompt();

// The same while a lifted disk waits for its destination: the pending move is counted in IDS,
// its row holds the source pole and the code of that pole's top disk, and the moves before it
// give the current position.
std::string CheckAtDestinationPrompt();

// The picture agrees with the state: each disk drawn at its level in its set colour (or the
// lifted colour for `lifted_pole`'s top disk), framed in colour 5, with board colour beside it,
// and every level above a pole's top showing only the pole. The move number at column 66 of
// row 3 is `move_number` followed by "回目".
std::string CheckPicture(const screen::Model& model, int lifted_pole, int move_number);

}  // namespace soak
