// The completion check: both sets complete, each alone on a pole, the first set off pole 1 and
// the second set off pole 2.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

void CheckCompletion() {
  // Tally each pole: 1 for a first-set disk, 10 for a second-set disk. The level loop tests its
  // bound only after the first pass, so an empty pole reads its cleared level 1 and tallies 1;
  // no pole condition can hold on a pole without EN disks, so that never counts.
  $PbCheckTrapMsg();
  for (I = 1; I <= 3; I = I + 1) {
    $PbCheckTrapMsg();
    SUM[N(I)] = 0;
    $PbCheckTrapMsg();
    const float top = BES[N(I)];
    J = 1;
    do {
      $PbCheckTrapMsg();
      if (BJO[N(I)][N(J)] < 10) {
        SUM[N(I)] = SUM[N(I)] + 1;
      } else {
        SUM[N(I)] = SUM[N(I)] + 10;
      }
      J = J + 1;
    } while (J <= top);
  }

  $PbCheckTrapMsg();
  F = 0;
  // Pole 1 holds the whole second set.
  $PbCheckTrapMsg();
  if (BES[1] == EN && SUM[1] == 10 * EN) F = F + 1;
  // Pole 2 holds the whole first set.
  $PbCheckTrapMsg();
  if (BES[2] == EN && SUM[2] == EN) F = F + 1;
  // Pole 3 holds one whole set.
  $PbCheckTrapMsg();
  if (BES[3] == EN &&
      ((BJO[3][N(EN)] > 10 && SUM[3] == 10 * EN) || (BJO[3][N(EN)] < 10 && SUM[3] == EN)))
    F = F + 1;

  $PbCheckTrapMsg();
  if (F == 2) {
    Beep();
    Line(30, 70, 500, 100, 5, kFilledBox);
    Colour(7);
    Locate(5, 5);
    Print(kSameLine, "おめでとう！", IDS, "回で完成です！ ");
  }
  Colour(0);
}
