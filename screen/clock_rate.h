// The rate of the program's statement clock, read by the game, the runtime, its backends and
// the benchmarks alike.
#pragma once

#include <cstdint>

namespace screen {

// DEPARTURE: the program is paced. The replay's counting pause is this many statements (its
// count runs from 0 to 3,000,000, one statement a pass), and it is meant to last this long on
// any machine: the rate of the whole program's clock follows from the two.
inline constexpr std::uint64_t kPauseStatements = 3000001;
inline constexpr double kPauseSeconds = 0.2;
inline constexpr double kStatementSeconds = kPauseSeconds / kPauseStatements;

// Statements between two regular services: a little more than a pause and the drawing of its
// stage, so that a counting pause waits once, at the drawing that ends it. The window is served
// within a frame all the same: its events end any wait (a close ends the program, what is
// uncovered is drawn again at once), and the statements between two services take about a
// millisecond of a processor's time. A drawing brings its own service forward, so this sets
// nothing about when pictures show.
inline constexpr std::uint64_t kServiceStatements = kPauseStatements + kPauseStatements / 10;

// DEPARTURE: an empty poll costs as much time as this many statements. A pause that only polls (the
// replay's, waiting for the space key) makes a poll and a statement a pass, each far dearer in
// processor time than a counting step; charged as statements only, it would keep a third of a
// core busy. Charged 1 us, it sleeps like the busy pause, and a key still counts within 5 ms.
inline constexpr std::uint64_t kEmptyPollStatements = 15;

}  // namespace screen
