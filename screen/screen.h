// The screen-and-keyboard runtime: the operations the game calls.
//
// The screen is a 640 by 400 graphics plane of colour numbers with an 80 by 24 text grid in
// front of it. Texts are UTF-8; a key is the text of one character. Numbers are the game's
// single-precision reals; whole-valued ones name columns, rows, colours and counts.
//
// Every operation works on the one screen model and the one backend that the window's start-up
// (or a test session) installed before the program runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// The virtual clock of the program: one tick per statement. $PbCheckTrapMsg compares it with
// the tick at which the backend next wants to handle window events, present and pace.
inline std::uint64_t g_statements = 0;
inline std::uint64_t g_service_due = 0;

// The slow path of $PbCheckTrapMsg; kept out of line so the check itself stays a few
// instructions.
void ServiceDue();

// Thrown to unwind the program when it ends: by $PsEND, by a closed window, or by a test
// session that has no more keys to give. It is no error and derives from nothing.
struct ProgramEnd {
  int status = 0;
};

// What follows a printed item: where the text position goes.
enum Separator : int {
  kNewLine = 0,   // on a statement's last item: column 0 of the next row
  kNextZone = 1,  // the start of the next 14-column zone
  kSameLine = 2,  // right behind the item
};

// How $PsLINE's second corner is given.
enum Relative : int {
  kAbsolute = 0,  // where it is
  kRelative = 1,  // as the distance from the first corner
};

// What $PsLINE draws between its two corners.
enum LineMode : int {
  kStraight = 0,   // a straight line from one corner to the other
  kBox = 1,        // the outline of the box
  kFilledBox = 2,  // the box filled
};

}  // namespace screen

// Called before every statement of the program: keeps the window responsive, collects keys and
// paces busy loops. Costs a counter increment and a compare when nothing is due.
inline void $PbCheckTrapMsg() {
  if (++screen::g_statements >= screen::g_service_due) screen::ServiceDue();
}

// Drawing area: maps x1..x2, y1..y2 onto the 640 by 400 pixels.
void $PsWINDOW1(float x1, float y1, float x2, float y2);

// Erases all text and graphics; the text position goes home.
void $PsCLS();

// Text colour for later prints.
void $PsCOLOR(int colour);

// Text position for the next print.
void $PsLOCATE(int column, int row);

// Box from (x1,y1) to (x2,y2), both corners included, in either order; with kRelative the
// second corner is (x1+x2, y1+y2). The mode says whether it is filled, outlined or a line.
void $PsLINE(float x1, float y1, screen::Relative relative, float x2, float y2, int colour,
             screen::LineMode mode);

// Open and close a print statement.
void $PsPRINTs();
void $PsPRINTend();

// The separator after the item: kSameLine leaves the position right behind it, kNextZone moves
// to the next 14-column zone, kNewLine (on a statement's last item) to column 0 of the next row.
// The text is a view taken by reference: by value, a print would have on the page the type of
// the hint's call (a text made of two numbers), and the check of what can wait there
// (tests/web/asyncify_test.mjs) would take that call for one that may print, and so wait.
void $PsPRINT5(const std::string_view& text, screen::Separator separator);
void $PsPRINT4(float number, screen::Separator separator);

// Constant text (the literal itself: a text the program's life long, never copied), n spaces,
// the character with a code.
inline std::string_view $PbFldConst(const char* literal) {
  return literal;
}
std::string $PfSPACE24(int n);
std::string $PfCHR24(int code);

// A short tone; queued, never waited for.
void $PsBEEP();

// The next key, waiting (asleep) until one comes. The count is the number of keys; the game
// asks for one.
std::string $PfINPUT241(int count);

// The number the text begins with (leading blanks skipped), 0 when there is none.
float $PfVAL(const std::string& text);

// The next pending key, or the empty text at once.
std::string $PfINKEY24();

// Whether two texts are equal.
bool $PbCMP5(std::string_view a, std::string_view b);

// Ends the program.
[[noreturn]] void $PsEND();
