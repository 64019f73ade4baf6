// Shared helpers of the puzzle's behaviour tests: a session that runs the whole program on
// scripted keys, the board's geometry and colours, positions as lists of disk codes, and checks
// of what the screen shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "screen/model.h"
#include "screen/testing.h"

namespace game_test {

using screen::testing::Session;
using screen::testing::State;

// Colour numbers of the picture.
inline constexpr int kBlack = 0;    // text
inline constexpr int kBlue = 1;     // second set
inline constexpr int kPole = 3;     // poles and base bar
inline constexpr int kOutline = 5;  // disk outlines and the congratulation box
inline constexpr int kGrey = 7;     // lifted disk, congratulation text
inline constexpr int kBoard = 9;    // board area
inline constexpr int kFrame = 11;   // background of the whole screen
inline constexpr int kLabel = 13;   // title box and pole label boxes
inline constexpr int kWhite = 15;   // first set, message bar

// Geometry of the board.
constexpr int PoleLeft(int pole) {
  return 80 * (2 * pole - 1);
}
constexpr int PoleCentre(int pole) {
  return PoleLeft(pole) + 8;
}
constexpr int LevelTop(int level) {
  return 300 - 16 * level;
}

// Texts of the screen.
inline const std::string kCountPrompt = "円盤の数を入力して！（２から５枚）?";
inline const std::array<std::string, 5> kSourcePrompt = {"移動する", "  円盤の棒番号", "または",
                                                         "  操作番号を", "    入力して！"};
inline const std::array<std::string, 4> kDestinationPrompt = {"移動先の", "  棒番号を",
                                                              "    入力して！", "     (取消：0)"};
inline const std::string kBarText = "リターンキーで中断　スペースキーで停止／再開";

// A whole number as the screen prints it: a sign place, the digits, one blank.
inline std::string Num(int n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

// The congratulation as it reads from column 5 of row 5.
inline std::string Congratulation(int moves) {
  return "おめでとう！" + Num(moves) + "回で完成です！";
}

// --- Positions ---------------------------------------------------------------------------------

// The disk codes of each pole from the bottom up; index 0 is no pole.
using Position = std::array<std::vector<int>, 4>;

inline int SizeOf(int code) {
  return code > 10 ? code - 10 : code;
}
inline int SetColour(int code) {
  return code > 10 ? kBlue : kWhite;
}

// The position as dealt for a disk count.
inline Position Dealt(int disks) {
  Position p;
  for (int level = 1; level <= disks; ++level) {
    p[1].push_back(8 - level);
    p[2].push_back(18 - level);
  }
  return p;
}

// Whether the top disk of one pole may go onto another under the size rule.
inline bool Allowed(const Position& p, int from, int to) {
  if (from < 1 || from > 3 || to < 1 || to > 3 || from == to || p[from].empty()) return false;
  return p[to].empty() || SizeOf(p[from].back()) <= SizeOf(p[to].back());
}

inline void Apply(Position& p, int from, int to) {
  p[to].push_back(p[from].back());
  p[from].pop_back();
}

// The position after a script of moves, each two digits "from to", made from the deal.
inline Position Play(int disks, const std::string& moves) {
  Position p = Dealt(disks);
  for (std::size_t i = 0; i + 1 < moves.size(); i += 2)
    Apply(p, moves[i] - '0', moves[i + 1] - '0');
  return p;
}

// The position the game state holds: levels 1 to BES of each pole.
inline Position Current() {
  Position p;
  for (int pole = 1; pole <= 3; ++pole) {
    for (int level = 1; level <= N(BES[pole]); ++level)
      p[pole].push_back(N(BJO[pole][level]));
  }
  return p;
}

inline std::string Describe(const Position& p) {
  std::string s;
  for (int pole = 1; pole <= 3; ++pole) {
    s += "pole " + std::to_string(pole) + ":";
    for (int code : p[pole])
      s += " " + std::to_string(code);
    s += pole < 3 ? "; " : "";
  }
  return s;
}

inline ::testing::AssertionResult HoldsPosition(const Position& want) {
  const Position got = Current();
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "state holds " << Describe(got) << "\n  expected    " << Describe(want);
}

// The move log as the state holds it: rows 1 to IDS of source, destination and disk code.
struct LoggedMove {
  int from, to, code;
  bool operator==(const LoggedMove&) const = default;
};
inline std::vector<LoggedMove> Log() {
  std::vector<LoggedMove> log;
  for (int n = 1; n <= N(IDS); ++n)
    log.push_back({N(IDO[n][0]), N(IDO[n][1]), N(IDO[n][2])});
  return log;
}

// The log rows a script of moves from the deal leaves.
inline std::vector<LoggedMove> LogOf(int disks, const std::string& moves) {
  std::vector<LoggedMove> log;
  Position p = Dealt(disks);
  for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
    const int from = moves[i] - '0', to = moves[i + 1] - '0';
    log.push_back({from, to, p[from].back()});
    Apply(p, from, to);
  }
  return log;
}

// --- The screen --------------------------------------------------------------------------------

// What a pixel of the board area shows when the board holds this position: the disk of a level
// with its outline, else the pole, else the board area. The top disk of lifted_pole is grey.
inline int ExpectedBoardPixel(const Position& p, int lifted_pole, int pole, int x, int y) {
  const int level = (300 - y + 15) / 16;  // level whose rows hold y
  if (level >= 1 && level <= static_cast<int>(p[pole].size())) {
    const int code = p[pole][level - 1];
    const int left = PoleCentre(pole) - 10 * SizeOf(code), right = left + 20 * SizeOf(code);
    const int top = LevelTop(level), bottom = top + 15;
    if (x >= left && x <= right) {
      if (x == left || x == right || y == top || y == bottom) return kOutline;
      const bool lifted = pole == lifted_pole && level == static_cast<int>(p[pole].size());
      return lifted ? kGrey : SetColour(code);
    }
  }
  return x >= PoleLeft(pole) && x <= PoleLeft(pole) + 16 ? kPole : kBoard;
}

// Checks every pixel of the graphics plane where disks can be, the three poles up to their tops
// and the base bar, against the position.
inline ::testing::AssertionResult BoardShows(const Session& s, const Position& p,
                                             int lifted_pole = 0) {
  const screen::Model& model = s.model();
  for (int pole = 1; pole <= 3; ++pole) {
    for (int y = 120; y <= 299; ++y) {
      for (int x = PoleCentre(pole) - 70; x <= PoleCentre(pole) + 70; ++x) {
        const int want = ExpectedBoardPixel(p, lifted_pole, pole, x, y);
        if (model.Pixel(x, y) != want) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << "," << y << ") on pole " << pole << " is colour "
                 << int{model.Pixel(x, y)} << ", expected " << want << " for " << Describe(p)
                 << (lifted_pole ? " lifted on " + std::to_string(lifted_pole) : "");
        }
      }
    }
  }
  for (int y = 300; y <= 320; ++y) {
    for (int x = 8; x <= 516; ++x) {
      if (model.Pixel(x, y) != kPole)
        return ::testing::AssertionFailure()
               << "base bar pixel (" << x << "," << y << ") is " << int{model.Pixel(x, y)};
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
  return std::string(66, ' ') + Num(move) + "回目";
}

// Solutions found by a breadth-first search over the positions of each count, and positions
// reached from the deal.
inline const std::string kSolve2 = "121323232131";  // first set to 3, second set to 1
inline const std::array<std::string, 6> kSolutions = {
    "",
    "",
    kSolve2,
    "132312323213212123231313213232312123",
    "1213212123131312313132321212132323212131312323121213132323213131323212123123232131312313",
    "1323123232132323212131312312121313232312323231312121323213131212323213212123231313212132"
    "3231312121232313131212323213132121232313132132323131212132321313121232323121212323131321"
    "323231312121231212132123"};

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
