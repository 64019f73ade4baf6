// What must hold of the game state, the move log and the picture whenever the program asks for
// the next move, shared by the random soak, the fuzzer and the long-game tests.
//
// Every check returns the empty text when everything holds, else a line that names the first
// thing that does not, with the values involved.
#pragma once

#include <string>

#include "screen/model.h"
#include "tests/model/puzzle.h"

namespace soak {

using puzzle::Move;
using puzzle::Position;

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
