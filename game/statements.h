// One helper for each kind of statement the routines use. Each is one statement: it checks the
// statement ($PbCheckTrapMsg) and then performs the runtime operations of that statement, so a
// routine reads as its statements and the statement clock counts one tick for each.
//
// Statements that are assignments, ifs, loops or routine calls have no helper: their check
// stands written out before them, in the routine.
#pragma once

#include <string>

#include "screen/screen.h"

using screen::kBox;
using screen::kFilledBox;
using screen::kNewLine;
using screen::kSameLine;

// Clears all text and graphics.
inline void Cls() {
  $PbCheckTrapMsg();
  $PsCLS();
}

// The drawing area x1..x2 by y1..y2.
inline void Window(float x1, float y1, float x2, float y2) {
  $PbCheckTrapMsg();
  $PsWINDOW1(x1, y1, x2, y2);
}

// Text colour for the prints that follow.
inline void Colour(int colour) {
  $PbCheckTrapMsg();
  $PsCOLOR(colour);
}

// Text position for the next print.
inline void Locate(int column, int row) {
  $PbCheckTrapMsg();
  $PsLOCATE(column, row);
}

// A box from corner (x1,y1) to corner (x2,y2), filled (kFilledBox) or outlined (kBox).
inline void Line(float x1, float y1, float x2, float y2, int colour, screen::LineMode mode) {
  $PbCheckTrapMsg();
  $PsLINE(x1, y1, screen::kAbsolute, x2, y2, colour, mode);
}

// A box from corner (x,y) to corner (x+dx, y+dy).
inline void LineStep(float x, float y, float dx, float dy, int colour, screen::LineMode mode) {
  $PbCheckTrapMsg();
  $PsLINE(x, y, screen::kRelative, dx, dy, colour, mode);
}

namespace statement_items {
inline void Print(const char* literal, screen::Separator separator) {
  $PsPRINT5($PbFldConst(literal), separator);
}
inline void Print(const std::string& text, screen::Separator separator) {
  $PsPRINT5(text, separator);
}
inline void Print(float number, screen::Separator separator) {
  $PsPRINT4(number, separator);
}
}  // namespace statement_items

// A print statement: texts (literals or computed) and numbers, each right behind the one
// before; `end` follows the last item: kNewLine ends the line, kSameLine leaves the position
// behind the item.
//   Print(kNewLine, "移動する");
//   Print(kSameLine, "おめでとう！", IDS, "回で完成です！ ");
template <typename... Items>
void Print(screen::Separator end, const Items&... items) {
  $PbCheckTrapMsg();
  $PsPRINTs();
  int left = sizeof...(items);
  (statement_items::Print(items, --left == 0 ? end : kSameLine), ...);
  $PsPRINTend();
}

// A short beep.
inline void Beep() {
  $PbCheckTrapMsg();
  $PsBEEP();
}

// Ends the program.
[[noreturn]] inline void End() {
  $PbCheckTrapMsg();
  $PsEND();
}
