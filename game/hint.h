// The hint, for the runtime: the key of the next move of a shortest line to a solved position,
// as the player would type it at the prompt the game waits at; and, once solved, the fewest
// moves beside the player's.
#pragma once

#include <string>

// At the source prompt (the answer at column `column`, row `row`) the pole to take the next best
// move's disk from; at the destination prompt the pole to put it on, or 0 (put it back) where
// no shortest line goes on with the lifted disk. Nothing at any other prompt, nor where the
// position is solved.
std::string NextMoveHint(int column, int row);

// After the congratulation, while the position it congratulated stands, at the source or the
// destination prompt: the moves the player took and the fewest the count takes, for the window's
// title ("20回で完成（最少 18回）"); nothing anywhere else.
std::string SolvedStatus(int column, int row);
