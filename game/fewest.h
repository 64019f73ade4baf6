// The fewest moves each count takes from its deal, for the help: a table, so that nothing is
// searched for it (the solver's tests check it against the solver).
#pragma once

#include <array>
#include <string>

// Index: disks a set, 2 to 5.
inline constexpr std::array<int, 6> kFewestMoves = {0, 0, 6, 18, 44, 100};

// The help's line of them, in Japanese and in English.
std::string FewestMovesJapanese();
std::string FewestMovesEnglish();
