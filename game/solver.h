// The puzzle solved exactly: from any position the game can reach, the fewest moves to the
// nearest solved position and a first move of such a line. Beside the routines, called by none
// of them: the hint key and the help ask it.
//
// For each count, the distance of every position is found once, at the first question, by a
// breadth-first search backwards from the solved positions (a move can always be taken back, so
// the moves lead both ways), and kept: 12 to the power of the count positions, one byte each
// (248,832 bytes for five disks a set).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace solver {

// A position: the disk codes on each pole (1 to 3) from the bottom, as the pole arrays hold
// them; index 0 is no pole.
using Poles = std::array<std::vector<int>, 4>;

// A move of a pole's top disk to another pole; from 0: none.
struct Move {
  int from = 0;
  int to = 0;
  bool operator==(const Move&) const = default;
};

// The counts the solver knows: the game's disk counts.
inline constexpr int kFewestDisks = 2;
inline constexpr int kMostDisks = 5;

// The fewest moves from this position of `disks` disks a set to a solved one; -1 for a position
// the game cannot reach (another count, a disk missing or twice, a disk on a smaller one).
int MovesToSolve(int disks, const Poles& poles);

// The first move of a shortest line from this position to a solved one; none when it is solved
// or cannot be reached. With `from` (1 to 3) given, a first move that takes that pole's top
// disk, or none when no shortest line begins with one.
Move BestMove(int disks, const Poles& poles, int from = 0);

// The fewest moves from the deal of `disks` disks a set (2 to 5): both sets where they are
// dealt, the first on pole 1, the second on pole 2.
int FewestMoves(int disks);

// The bytes the distances found so far take.
std::size_t TableBytes();

// Lets the distances found so far go; the next question finds its count's again. For a first
// question measured as a player meets it.
void Forget();

}  // namespace solver
