// Shared helpers of the puzzle's behaviour tests: a session that runs the whole program on
// scripted keys, and checks of the state and the screen against the model of the puzzle
// (tests/model/puzzle.h).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/state.h"
#include "screen/model.h"
#include "screen/testing/testing.h"
#include "tests/model/puzzle.h"

namespace game_test {

using screen::testing::Session;
using screen::testing::State;

using namespace puzzle;  // the model of the puzzle the tests check the program against

inline ::testing::AssertionResult HoldsPosition(const Position& want) {
  const Position got = Current();
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "state holds " << Describe(got) << "\n  expected    " << Describe(want);
}

// --- The screen --------------------------------------------------------------------------------

// Checks every pixel of the graphics plane where disks can be, the three poles up to their tops
// and the base bar, against the position.
inline ::testing::AssertionResult BoardShows(const Session& s, const Position& p,
                                             int lifted_pole = 0) {
  const screen::Model& model = s.model();
  for (int pole = 1; pole <= 3; ++pole) {
    for (int y = 120; y <= 299; ++y) {
      for (int x = PoleCentre(pole) - 70; x <= PoleCentre(pole) + 70; ++x) {
        const int want = ExpectedBoardPixel(p, lifted_pole, pole, x, y);
        if (model.GraphicsPixel(x, y) != want) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << "," << y << ") on pole " << pole << " is colour "
                 << int{model.GraphicsPixel(x, y)} << ", expected " << want << " for "
                 << Describe(p) << (lifted_pole ? " lifted on " + std::to_string(lifted_pole) : "");
        }
      }
    }
  }
  for (int y = kBaseBar.y1; y <= kBaseBar.y2; ++y) {
    for (int x = kBaseBar.x1; x <= kBaseBar.x2; ++x) {
      if (model.GraphicsPixel(x, y) != kPole)
        return ::testing::AssertionFailure()
               << "base bar pixel (" << x << "," << y << ") is " << int{model.GraphicsPixel(x, y)};
    }
  }
  return ::testing::AssertionSuccess();
}

// The text from a column to the end of a row, trailing blanks cut.
inline std::string From(const Session& s, int column, int row) {
  std::string text = s.Text(column, row, screen::kColumns - column);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// What stands in row 5 left of the source prompt, where the congratulation goes.
inline std::string CongratulationShown(const Session& s) {
  std::string text = s.Text(5, 5, 61);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// The whole composed picture and the text grid, for comparing two screens.
struct Screen {
  std::vector<std::uint8_t> pixels;
  std::vector<std::string> rows;
  std::vector<int> colours;  // text colour of every cell that holds a character
  bool operator==(const Screen&) const = default;
};
inline Screen Snapshot(const Session& s) {
  Screen shot;
  shot.pixels.resize(screen::kWidth * screen::kHeight);
  s.model().Compose(shot.pixels.data());
  for (int row = 0; row < screen::kRows; ++row) {
    shot.rows.push_back(s.Row(row));
    for (int column = 0; column < screen::kColumns; ++column) {
      const screen::Cell& cell = s.CellAt(column, row);
      shot.colours.push_back(cell.ch == U' ' ? -1 : cell.colour);
    }
  }
  return shot;
}

// Where the program reads its keys: the text position at each read.
inline bool AtCountPrompt(const Session& s) {
  return s.state() == State::kWaiting && s.model().column() == 0 && s.model().row() == 3;
}
inline bool AtSourcePrompt(const Session& s) {
  return s.state() == State::kWaiting && s.model().column() == 75 && s.model().row() == 10;
}
inline bool AtDestinationPrompt(const Session& s) {
  return s.state() == State::kWaiting && s.model().column() == 75 && s.model().row() == 16;
}

// The beeps after the first count of them, as the numbers of keys read before each.
inline std::vector<int> BeepsSince(const Session& s, int count) {
  const auto& marks = s.beep_marks();
  return std::vector<int>(marks.begin() + count, marks.end());
}

// Row 3 as the source prompt shows it: the number of the coming move at column 66.
inline std::string MoveNumberRow(int move) {
  return std::string(kMoveNumberAt.column, ' ') + MoveNumber(move);
}

// A solution for two disks a set: the first set to pole 3, the second to pole 1.
inline const std::string kSolve2 = kSolutions[2];

// The program on a fresh session.
class GameTest : public ::testing::Test {
 protected:
  // Starts the program; it waits at the disk-count prompt.
  void StartProgram() { s.Start($BAS_MAIN); }
  // Starts the program and deals the given number of disks.
  void Deal(int disks) {
    StartProgram();
    s.Type(std::to_string(disks));
  }
  void Keys(const std::string& keys) { s.Type(keys); }
  Session s;
};

}  // namespace game_test
