// Takes back the last logged move, from the log's columns and never from the screen.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

void UndoMove() {
  // Move entry passes no undo on while the log is empty; this is the second guard.
  $PbCheckTrapMsg();
  if (IDS < 1) return;
  $PbCheckTrapMsg();
  B = IDO[N(IDS)][1];
  $PbCheckTrapMsg();
  OO = IDO[N(IDS)][2];
  // Off the destination pole.
  $PbCheckTrapMsg();
  BB = BES[N(B)];
  $PbCheckTrapMsg();
  BES[N(B)] = BES[N(B)] - 1;
  $PbCheckTrapMsg();
  BJO[N(B)][N(BB)] = 0;
  $PbCheckTrapMsg();
  if (OO > 10) {
    O = OO - 10;
    C = 1;
  } else {
    O = OO;
    C = 15;
  }
  $PbCheckTrapMsg();
  EraseDisk();
  // Back onto the source pole, in its set colour.
  $PbCheckTrapMsg();
  B = IDO[N(IDS)][0];
  $PbCheckTrapMsg();
  BES[N(B)] = BES[N(B)] + 1;
  $PbCheckTrapMsg();
  BB = BES[N(B)];
  $PbCheckTrapMsg();
  BJO[N(B)][N(BB)] = OO;
  $PbCheckTrapMsg();
  DrawDisk();
  $PbCheckTrapMsg();
  IDS = IDS - 1;
}
