// The main routine: sets up the state, asks for the disk count, deals, and runs the command loop
// until command 9 ends the program.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

namespace {

// A run starts from zeroed fields, as a freshly loaded program does; the arrays get their
// sizes here once and are never created again.
void CreateState() {
  BES.fill(0);
  for (auto& pole : BJO)
    pole.fill(0);
  IDO.assign(kLogRows, {0, 0, 0});
  SUM.fill(0);
  EN = IDS = IMO = ISK = B = BB = O = C = OO = OO2 = O2 = F = 0;
  I = J = E = T = 0;
  EN$.clear();
  IMO$.clear();
  ISK$.clear();
  A$.clear();
}

}  // namespace

void $BAS_MAIN() {
  $PbCheckTrapMsg();
  CreateState();
  Window(0, 0, 639, 399);

Board:
  $PbCheckTrapMsg();
  DrawBoard();

Ask:
  // The prompt is wiped and printed again, with its beep, for every refused key.
  Locate(40, 2);
  Print(kSameLine, $PfSPACE24(40));
  Locate(0, 3);
  Print(kSameLine, $PfSPACE24(40));
  Locate(40, 2);
  Print(kNewLine, "円盤の数を入力して！（２から５枚）?");
  Beep();
  // One key, no return key after it; the line end above left the position at column 0, row 3.
  $PbCheckTrapMsg();
  EN$ = $PfINPUT241(1);
  $PbCheckTrapMsg();
  EN = $PfVAL(EN$);
  $PbCheckTrapMsg();
  if (EN < 2 || EN > 5) goto Ask;

Deal:
  $PbCheckTrapMsg();
  NewGame();
  $PbCheckTrapMsg();
  IDS = 0;

Command:
  $PbCheckTrapMsg();
  EnterMove();
  $PbCheckTrapMsg();
  if (IMO == 5) {
    $PbCheckTrapMsg();
    ReplayMoves();
    goto Command;
  }
  $PbCheckTrapMsg();
  if (IMO == 6) {
    $PbCheckTrapMsg();
    UndoMove();
    goto Command;
  }
  $PbCheckTrapMsg();
  if (IMO == 7) {
    $PbCheckTrapMsg();
    DrawBoard();
    goto Deal;
  }
  $PbCheckTrapMsg();
  if (IMO == 8) goto Board;
  $PbCheckTrapMsg();
  if (IMO == 9) goto Quit;
  // A move, a put-back disk or the key 4.
  $PbCheckTrapMsg();
  CheckCompletion();
  goto Command;

Quit:
  Cls();
  Colour(7);
  End();
}
