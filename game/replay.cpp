// The replay of the move log from a fresh deal, with its two pauses: the busy pause between the
// stages of a step, and the pause that the space key starts.
#include <cstdint>

#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"
#include "screen/clock_rate.h"
#include "screen/unseen.h"

void ReplayMoves() {
  $PbCheckTrapMsg();
  DrawBoard();
  // The deal keeps the log: the moves are played back onto it.
  $PbCheckTrapMsg();
  NewGame();
  // The message bar and its text.
  Line(50, 365, 430, 385, 15, kFilledBox);
  Locate(8, 22);
  Print(kSameLine, "リターンキーで中断　スペースキーで停止／再開");

  // The steps run up to the log's length as it is now; IDS changes only when stopped.
  $PbCheckTrapMsg();
  const float limit = IDS;
  for (I = 1; I <= limit; I = I + 1) {
    Locate(66, 3);
    Print(kNewLine, I, "回目");
    // The top disk of the logged source pole; the log's disk code is not needed.
    $PbCheckTrapMsg();
    B = IDO[N(I)][0];
    $PbCheckTrapMsg();
    BB = BES[N(B)];
    $PbCheckTrapMsg();
    OO = BJO[N(B)][N(BB)];
    $PbCheckTrapMsg();
    if (OO > 10) {
      O = OO - 10;
    } else {
      O = OO;
    }
    // Lifted, removed, placed: a pause after each stage.
    $PbCheckTrapMsg();
    C = 7;
    $PbCheckTrapMsg();
    DrawDisk();
    $PbCheckTrapMsg();
    DelayStep();
    $PbCheckTrapMsg();
    EraseDisk();
    $PbCheckTrapMsg();
    DelayStep();
    $PbCheckTrapMsg();
    BJO[N(B)][N(BB)] = 0;
    $PbCheckTrapMsg();
    BES[N(B)] = BES[N(B)] - 1;
    $PbCheckTrapMsg();
    B = IDO[N(I)][1];
    $PbCheckTrapMsg();
    BES[N(B)] = BES[N(B)] + 1;
    $PbCheckTrapMsg();
    BB = BES[N(B)];
    $PbCheckTrapMsg();
    BJO[N(B)][N(BB)] = OO;
    $PbCheckTrapMsg();
    if (OO > 10) {
      C = 1;
    } else {
      C = 15;
    }
    $PbCheckTrapMsg();
    DrawDisk();
    $PbCheckTrapMsg();
    DelayStep();
    // One key per step: Return stops and cuts the log here, a space pauses.
    $PbCheckTrapMsg();
    A$ = $PfINKEY24();
    $PbCheckTrapMsg();
    if ($PbCMP5(A$, $PfCHR24(13))) {
      Beep();
      $PbCheckTrapMsg();
      IDS = I;
      break;
    }
    $PbCheckTrapMsg();
    if ($PbCMP5(A$, $PbFldConst(" "))) {
      $PbCheckTrapMsg();
      WaitForSpace();
    }
  }

  $PbCheckTrapMsg();
  CheckCompletion();
  // The bar goes back into the board area; a box leaves text alone, so its text is blanked.
  Line(50, 365, 430, 385, 9, kFilledBox);
  Locate(8, 22);
  Print(kNewLine, "                                            ");
}

// The pause between the stages of a replay step: 3,000,001 counting steps, T ending at
// 3,000,001. Each pass lets the runtime handle window events; the runtime's clock paces it.
// DEPARTURE: the count runs in an integer register and T takes its last value when the count
// ends: nothing reads T while it counts, and counting in T itself, a real in memory, would wait at
// every pass for the last addition and store, several times the processor time of the whole pause.
// DEPARTURE: while a kept game is played back at the start, unseen, the count starts at its end
// and its statements go on the clock at once, so a long game comes back in milliseconds.
void DelayStep() {
  $PbCheckTrapMsg();
  std::int32_t count = screen::UnseenPause(static_cast<std::int32_t>(screen::kPauseStatements));
  while (count <= static_cast<std::int32_t>(screen::kPauseStatements) - 1) {
    $PbCheckTrapMsg();
    count = count + 1;
  }
  T = static_cast<float>(count);
}

// The pause that a space starts: polls without a pause until the next space, dropping every
// other key, the return key included.
void WaitForSpace() {
  Beep();
  do {
    $PbCheckTrapMsg();
    A$ = $PfINKEY24();
  } while (!$PbCMP5(A$, $PbFldConst(" ")));
}
