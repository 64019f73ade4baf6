// The picture of the puzzle: the static board, and one disk painted or removed at a time.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

// Clears the screen and paints everything that stays put during a game; leaves text colour 0.
void DrawBoard() {
  Cls();
  // The frame: the background of the whole screen.
  Line(0, 0, 639, 399, 11, kFilledBox);
  // The title box.
  Line(4, 4, 152, 44, 13, kFilledBox);
  Locate(2, 0);
  Colour(0);
  Print(kNewLine, "================");
  Locate(3, 1);
  Colour(0);
  Print(kNewLine, "カロメッテラン");
  Locate(2, 2);
  Colour(0);
  Print(kNewLine, "================");
  Locate(20, 2);
  Colour(0);
  Print(kNewLine, "by Quorvel");
  // The board area, the base bar and the three poles.
  Line(4, 48, 520, 395, 9, kFilledBox);
  Line(8, 300, 516, 320, 3, kFilledBox);
  Line(80, 300, 96, 120, 3, kFilledBox);
  Line(240, 300, 256, 120, 3, kFilledBox);
  Line(400, 300, 416, 120, 3, kFilledBox);
  // The pole labels, each in its box under its pole.
  Line(76, 330, 100, 350, 13, kFilledBox);
  Locate(10, 20);
  Print(kNewLine, "１");
  Line(236, 330, 260, 350, 13, kFilledBox);
  Locate(30, 20);
  Print(kNewLine, "２");
  Line(396, 330, 420, 350, 13, kFilledBox);
  Locate(50, 20);
  Print(kNewLine, "３");
  // The command legend, on the frame to the right of the board area.
  Locate(66, 18);
  Print(kSameLine, "操作番号");
  Locate(68, 19);
  Print(kSameLine, "５：復元");
  Locate(68, 20);
  Print(kSameLine, "６：１つ前");
  Locate(68, 21);
  Print(kSameLine, "７：最初から");
  Locate(68, 22);
  Print(kSameLine, "８：枚数変更");
  Locate(68, 23);
  Print(kSameLine, "９：終了");
}

// Disk O at level BB of pole B in colour C, with its outline in colour 5.
void DrawDisk() {
  LineStep(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 20 * O, 15, N(C), kFilledBox);
  LineStep(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 20 * O, 15, 5, kBox);
}

// Removes disk O at level BB of pole B, whatever its colour, and repaints the piece of pole
// that it covered.
void EraseDisk() {
  LineStep(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 20 * O, 15, 9, kFilledBox);
  Line(80 * (2 * B - 1), 300 - 16 * BB, 80 * (2 * B - 1) + 16, 300 - 16 * BB + 15, 3, kFilledBox);
}
