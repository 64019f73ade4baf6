// The hint, for the runtime: the key of the next move of a shortest line to a solved position,
// as the player would type it at the prompt the game waits at.
#pragma once

#include <string>

// At the source prompt (the answer at column `column`, row `row`) the pole to take the next best
// move's disk from; at the destination prompt the pole to put it on, or 0 (put it back) where
// no shortest line goes on with the lifted disk. Nothing at any other prompt, nor where the
// position is solved.
std::string NextMoveHint(int column, int row);
