// One move: the source prompt, the lifted disk, the destination prompt, the size rule, the log
// and the disk's way from one pole to the other. A command number returns at once in IMO.
#include "game/game.h"
#include "game/state.h"
#include "game/statements.h"

void EnterMove() {
  // Blank the destination prompt of the last move, each row just as wide as its text.
  Locate(66, 12);
  Print(kNewLine, "        ");
  Locate(66, 13);
  Print(kNewLine, "          ");
  Locate(66, 14);
  Print(kNewLine, "              ");
  Locate(66, 15);
  Print(kNewLine, "              ");
  // The destination field: five cells at the row's end run on into ten at the next row's start.
  Locate(75, 16);
  Print(kSameLine, "     ", "          ");

  // The number of the coming move.
  Locate(66, 3);
  Print(kNewLine, IDS + 1, "回目");

  // The source prompt.
  Locate(66, 5);
  Print(kNewLine, "移動する");
  Locate(66, 6);
  Print(kNewLine, "  円盤の棒番号");
  Locate(66, 7);
  Print(kNewLine, "または");
  Locate(66, 8);
  Print(kNewLine, "  操作番号を");
  Locate(66, 9);
  Print(kNewLine, "    入力して！");
  Beep();

SourceRead:
  // Every refused source key comes back here, silently.
  Locate(75, 10);
  Print(kSameLine, "     ", "          ");
  Locate(75, 10);
  $PbCheckTrapMsg();
  IMO$ = $PfINPUT241(1);
  $PbCheckTrapMsg();
  IMO = $PfVAL(IMO$);
  $PbCheckTrapMsg();
  if (IMO < 1 || IMO > 9) goto SourceRead;
  // Nothing to replay or take back before the first move.
  $PbCheckTrapMsg();
  if ((IMO == 5 || IMO == 6) && IDS == 0) goto SourceRead;
  $PbCheckTrapMsg();
  if (IMO > 3) return;
  $PbCheckTrapMsg();
  if (BES[N(IMO)] == 0) goto SourceRead;

  // Log the source: the move counts from here until the disk is put back.
  $PbCheckTrapMsg();
  IDS = IDS + 1;
  // DEPARTURE: past its 500th row the log grows, so every move of a long game can be undone and
  // replayed.
  if (N(IDS) >= static_cast<int>(IDO.size())) IDO.resize(N(IDS) + 1, {0, 0, 0});
  $PbCheckTrapMsg();
  IDO[N(IDS)][0] = IMO;
  $PbCheckTrapMsg();
  IDO[N(IDS)][2] = BJO[N(IMO)][N(BES[N(IMO)])];

  // Lift the top disk: repainted in place in colour 7.
  $PbCheckTrapMsg();
  B = IMO;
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
  $PbCheckTrapMsg();
  C = 7;
  $PbCheckTrapMsg();
  DrawDisk();

  // The destination prompt, under the source prompt.
  Locate(66, 12);
  Print(kNewLine, "移動先の");
  Locate(66, 13);
  Print(kNewLine, "  棒番号を");
  Locate(66, 14);
  Print(kNewLine, "    入力して！");
  Locate(66, 15);
  Print(kNewLine, "     (取消：0)");

DestinationRead:
  // Every refused destination comes back here, and every read beeps.
  Locate(75, 16);
  Print(kSameLine, "     ", "          ");
  Beep();
  Locate(75, 16);
  $PbCheckTrapMsg();
  ISK$ = $PfINPUT241(1);
  $PbCheckTrapMsg();
  ISK = $PfVAL(ISK$);
  // No command while a disk is lifted, and not the source pole itself.
  $PbCheckTrapMsg();
  if (ISK < 0 || ISK > 3 || ISK == IMO) goto DestinationRead;

  // 0, or any key that is no digit: the disk goes back in its set colour.
  $PbCheckTrapMsg();
  if (ISK == 0) {
    $PbCheckTrapMsg();
    IDO[N(IDS)][0] = 0;
    $PbCheckTrapMsg();
    IDS = IDS - 1;
    $PbCheckTrapMsg();
    if (BJO[N(B)][N(BB)] > 10) {
      C = 1;
    } else {
      C = 15;
    }
    $PbCheckTrapMsg();
    DrawDisk();
    return;
  }

  // The size rule: an empty pole's top entry is the base marker 99, which counts as size 89.
  $PbCheckTrapMsg();
  OO2 = BJO[N(ISK)][N(BES[N(ISK)])];
  $PbCheckTrapMsg();
  if (OO2 > 10) {
    O2 = OO2 - 10;
  } else {
    O2 = OO2;
  }
  $PbCheckTrapMsg();
  if (O > O2) {
    Beep();
    goto DestinationRead;
  }

  $PbCheckTrapMsg();
  IDO[N(IDS)][1] = ISK;

  // Off the old place, then onto the new one.
  $PbCheckTrapMsg();
  EraseDisk();
  $PbCheckTrapMsg();
  BJO[N(B)][N(BB)] = 0;
  $PbCheckTrapMsg();
  BES[N(B)] = BES[N(B)] - 1;
  $PbCheckTrapMsg();
  B = ISK;
  $PbCheckTrapMsg();
  BES[N(B)] = BES[N(B)] + 1;
  $PbCheckTrapMsg();
  BB = BES[N(B)];
  $PbCheckTrapMsg();
  BJO[N(B)][N(BB)] = OO;
  $PbCheckTrapMsg();
  if (OO > 10) {
    O = OO - 10;
    C = 1;
  } else {
    O = OO;
    C = 15;
  }
  $PbCheckTrapMsg();
  DrawDisk();
}
