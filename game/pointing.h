// Where the board that DrawBoard and DrawDisk paint takes a press of the pointer, for the
// runtime: a pole at the source and destination prompts, the legend's commands, the
// destination prompt's cancel, the height of a stack at the disk-count prompt, and the pause
// key during a replay.
#pragma once

#include "screen/pointer.h"

screen::PointerMap BoardPointerMap();
