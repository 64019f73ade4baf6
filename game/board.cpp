// The picture of the puzzle: the static board, and one disk painted or removed at a time.
#include "game/game.h"
#include "screen/screen.h"

// Clears the screen and paints everything that stays put during a game; leaves text colour 0.
void DrawBoard() {
  $PbCheckTrapMsg();
  $PsCLS();
  // The frame: the background of the whole screen.
  $PbCheckTrapMsg();
  $PsLINE(0, 0, 0, 639, 399, 11, 2);
  // The title box.
  $PbCheckTrapMsg();
  $PsLINE(4, 4, 0, 152, 44, 13, 2);
  $PbCheckTrapMsg();
  $PsLOCATE(2, 0);
  $PbCheckTrapMsg();
  $PsCOLOR(0);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("================"), 0);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(3, 1);
  $PbCheckTrapMsg();
  $PsCOLOR(0);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("カロメッテラン"), 0);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(2, 2);
  $PbCheckTrapMsg();
  $PsCOLOR(0);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("================"), 0);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(20, 2);
  $PbCheckTrapMsg();
  $PsCOLOR(0);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("by Quorvel"), 0);
  $PsPRINTend();
  // The board area, the base bar and the three poles.
  $PbCheckTrapMsg();
  $PsLINE(4, 48, 0, 520, 395, 9, 2);
  $PbCheckTrapMsg();
  $PsLINE(8, 300, 0, 516, 320, 3, 2);
  $PbCheckTrapMsg();
  $PsLINE(80, 300, 0, 96, 120, 3, 2);
  $PbCheckTrapMsg();
  $PsLINE(240, 300, 0, 256, 120, 3, 2);
  $PbCheckTrapMsg();
  $PsLINE(400, 300, 0, 416, 120, 3, 2);
  // The pole labels, each in its box under its pole.
  $PbCheckTrapMsg();
  $PsLINE(76, 330, 0, 100, 350, 13, 2);
  $PbCheckTrapMsg();
  $PsLOCATE(10, 20);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("１"), 0);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLINE(236, 330, 0, 260, 350, 13, 2);
  $PbCheckTrapMsg();
  $PsLOCATE(30, 20);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("２"), 0);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLINE(396, 330, 0, 420, 350, 13, 2);
  $PbCheckTrapMsg();
  $PsLOCATE(50, 20);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("３"), 0);
  $PsPRINTend();
  // The command legend, on the frame to the right of the board area.
  $PbCheckTrapMsg();
  $PsLOCATE(66, 18);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("操作番号"), 2);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(68, 19);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("５：復元"), 2);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(68, 20);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("６：１つ前"), 2);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(68, 21);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("７：最初から"), 2);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(68, 22);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("８：枚数変更"), 2);
  $PsPRINTend();
  $PbCheckTrapMsg();
  $PsLOCATE(68, 23);
  $PbCheckTrapMsg();
  $PsPRINTs();
  $PsPRINT5($PbFldConst("９：終了"), 2);
  $PsPRINTend();
}

// Disk O at level BB of pole B in colour C, with its outline in colour 5.
void DrawDisk() {
  $PbCheckTrapMsg();
  $PsLINE(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 1, 20 * O, 15, N(C), 2);
  $PbCheckTrapMsg();
  $PsLINE(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 1, 20 * O, 15, 5, 1);
}

// Removes disk O at level BB of pole B, whatever its colour, and repaints the piece of pole
// that it covered.
void EraseDisk() {
  $PbCheckTrapMsg();
  $PsLINE(80 * (2 * B - 1) + 8 - 10 * O, 300 - 16 * BB, 1, 20 * O, 15, 9, 2);
  $PbCheckTrapMsg();
  $PsLINE(80 * (2 * B - 1), 300 - 16 * BB, 0, 80 * (2 * B - 1) + 16, 300 - 16 * BB + 15, 3, 2);
}
