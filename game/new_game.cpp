// Shows the disk count and deals both sets onto the empty board.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

void NewGame() {
  // The count line replaces the disk-count prompt; the trailing blanks wipe what is left of it.
  Locate(40, 2);
  Print(kSameLine, "円盤の数は、", EN, "枚", $PfSPACE24(20));
  $PbCheckTrapMsg();
  BES[1] = EN;
  $PbCheckTrapMsg();
  BES[2] = EN;
  $PbCheckTrapMsg();
  BES[3] = 0;
  // Levels 8 to 11 may keep codes of an earlier game; they lie above every top and are never
  // read as part of the position.
  $PbCheckTrapMsg();
  for (I = 1; I <= 3; I = I + 1) {
    $PbCheckTrapMsg();
    BJO[N(I)][0] = 99;
    $PbCheckTrapMsg();
    for (J = 1; J <= 7; J = J + 1) {
      $PbCheckTrapMsg();
      BJO[N(I)][N(J)] = 0;
    }
  }
  // The first set on pole 1, largest at the bottom.
  $PbCheckTrapMsg();
  B = 1;
  $PbCheckTrapMsg();
  C = 15;
  $PbCheckTrapMsg();
  for (E = 1; E <= EN; E = E + 1) {
    $PbCheckTrapMsg();
    O = 8 - E;
    $PbCheckTrapMsg();
    BB = E;
    $PbCheckTrapMsg();
    DrawDisk();
    $PbCheckTrapMsg();
    BJO[1][N(E)] = O;
  }
  // The second set on pole 2; its codes are the sizes plus 10.
  $PbCheckTrapMsg();
  B = 2;
  $PbCheckTrapMsg();
  C = 1;
  $PbCheckTrapMsg();
  for (E = 1; E <= EN; E = E + 1) {
    $PbCheckTrapMsg();
    O = 8 - E;
    $PbCheckTrapMsg();
    BB = E;
    $PbCheckTrapMsg();
    DrawDisk();
    $PbCheckTrapMsg();
    BJO[2][N(E)] = O + 10;
  }
}
