// The board as DrawBoard, DrawDisk and EraseDisk paint it, for what points at the picture or
// reads it back (the pointer table, the spoken screen): where the poles stand, where each level
// lies, how wide a disk is, and which colour is which set. The routines keep their own numbers
// as they are written; these are the same numbers, named once for everyone else.
#pragma once

namespace board {

// The centre line of a pole (1 to 3): its rod is 17 pixels wide, 8 either side.
constexpr int PoleCentre(int pole) {
  return 80 * (2 * pole - 1) + 8;
}
inline constexpr int kPoleTop = 120;      // the top of every rod
inline constexpr int kBaseTop = 300;      // the top of the base bar: level 0
inline constexpr int kLevelHeight = 16;   // each level is this much above the last
inline constexpr int kDiskHeight = 15;    // a disk's box reaches this far below its level's top
inline constexpr int kLabelBottom = 350;  // the bottom of the pole labels' boxes
inline constexpr int kMostLevels = 11;    // the levels a pole has above its base

// The top of a disk at a level (1 at the bottom) of any pole.
constexpr int LevelTop(int level) {
  return kBaseTop - kLevelHeight * level;
}

// A disk of size s reaches 10 * s pixels either side of its pole's centre line; sizes in play
// run from 8 minus the disk count to 7.
inline constexpr int kHalfWidthPerSize = 10;
inline constexpr int kLargestSize = 7;

// The colours of the picture.
inline constexpr int kFirstSetColour = 15;  // a disk of the first set (white)
inline constexpr int kSecondSetColour = 1;  // a disk of the second set (blue)
inline constexpr int kLiftedColour = 7;     // the lifted disk (grey)
inline constexpr int kOutlineColour = 5;    // every disk's outline
inline constexpr int kPoleColour = 3;       // the rods and the base bar

}  // namespace board
