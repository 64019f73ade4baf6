/*
 * Positions are stacks of disk codes: a deal builds one, a script of digit pairs plays moves on
 * it, and the rule, the solved test, the descriptions and the expected pixels are all read from
 * it. Current and LoggedMoves copy the program's own state into the same types, so that a test can
 * compare the two with ==. Moves are played unchecked, so ask Allowed first where legality
 * matters.
 */
#include "tests/model/puzzle.h"

#include "game/state.h"

namespace puzzle {

std::string Num(int n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string MoveNumber(int move) {
  return Num(move) + "回目";
}

std::string CountLine(int disks) {
  return "円盤の数は、" + Num(disks) + "枚";
}

std::string Congratulation(int moves) {
  return "おめでとう！" + Num(moves) + "回で完成です！";
}

// Dealt(3) gives 7 6 5 on pole 1 and 17 16 15 on pole 2.
Position Dealt(int disks) {
  Position p;
  for (int level = 1; level <= disks; ++level) {
    p[1].push_back(8 - level);
    p[2].push_back(18 - level);
  }
  return p;
}

// The order matters: the range test guards the indexing, and the empty test guards back(). Sizes
// are compared without the set, so 16 may go onto 6 and 6 onto 16.
std::string Refusal(const Position& p, int from, int to) {
  if (from < 1 || from > 3 || to < 1 || to > 3) return "a pole out of 1..3";
  if (from == to) return "source and destination are the same pole";
  if (p[from].empty()) return "the source pole is empty";
  if (!p[to].empty() && SizeOf(p[from].back()) > SizeOf(p[to].back()))
    return "the disk is larger than the destination's top disk";
  if (p[to].size() >= Pole::kLevels) return "the destination pole is full";
  return "";
}

bool Allowed(const Position& p, int from, int to) {
  return Refusal(p, from, to).empty();
}

// The source must hold a disk and the destination must have a free level, since Pole checks
// neither.
void Apply(Position& p, int from, int to) {
  p[to].push_back(p[from].back());
  p[from].pop_back();
}

Position Play(int disks, const std::string& moves) {
  Position p = Dealt(disks);
  // An odd last digit is ignored: "121" plays only 12.
  for (std::size_t i = 0; i + 1 < moves.size(); i += 2)
    Apply(p, moves[i] - '0', moves[i + 1] - '0');
  return p;
}

bool Solved(const Position& p, int disks) {
  const auto whole_set = [&](int pole, bool second) {
    if (static_cast<int>(p[pole].size()) != disks) return false;
    for (int code : p[pole])
      if (SecondSet(code) != second) return false;
    return true;
  };
  // 0 means that no pole holds the whole set.
  int first_on = 0, second_on = 0;
  for (int pole = 1; pole <= 3; ++pole) {
    if (whole_set(pole, false)) first_on = pole;
    if (whole_set(pole, true)) second_on = pole;
  }
  return first_on != 0 && second_on != 0 && first_on != 1 && second_on != 2;
}

std::string Describe(const Position& p) {
  std::string s;
  for (int pole = 1; pole <= 3; ++pole) {
    s += "pole " + std::to_string(pole) + ":";
    for (int code : p[pole])
      s += " " + std::to_string(code);
    s += pole < 3 ? "; " : "";
  }
  return s;
}

std::vector<Move> LogOf(int disks, const std::string& moves) {
  std::vector<Move> log;
  Position p = Dealt(disks);
  for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
    const int from = moves[i] - '0', to = moves[i + 1] - '0';
    // Logged before the move, while the disk is still on top of its source.
    log.push_back({from, to, p[from].back()});
    Apply(p, from, to);
  }
  return log;
}

std::string Describe(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves)
    s += " " + std::to_string(m.from) + std::to_string(m.to) + "/" + std::to_string(m.code);
  return s;
}

Position Current() {
  Position p;
  for (int pole = 1; pole <= 3; ++pole) {
    // The cap keeps a count above kLevels from overrunning the Pole.
    for (int level = 1; level <= N(BES[pole]) && level <= Pole::kLevels; ++level)
      p[pole].push_back(N(BJO[pole][level]));
  }
  return p;
}

std::vector<Move> LoggedMoves(int count) {
  std::vector<Move> rows;
  for (int n = 1; n <= count && static_cast<std::size_t>(n) < IDO.size(); ++n)
    rows.push_back({N(IDO[n][0]), N(IDO[n][1]), N(IDO[n][2])});
  return rows;
}

std::vector<Move> Log() {
  return LoggedMoves(N(IDS));
}

int ExpectedBoardPixel(const Position& p, int lifted_pole, int pole, int x, int y) {
  // Rows 284 to 299 give level 1, and 283 starts level 2.
  const int level = (300 - y + 15) / 16;  // level whose rows hold y
  if (level >= 1 && level <= static_cast<int>(p[pole].size())) {
    const int code = p[pole][level - 1];
    const int left = DiskLeft(pole, SizeOf(code)), right = DiskRight(pole, SizeOf(code));
    const int top = LevelTop(level), bottom = top + 15;
    if (x >= left && x <= right) {
      // Tested before the fill, so a lifted disk keeps its outline.
      if (x == left || x == right || y == top || y == bottom) return kOutline;
      const bool lifted = pole == lifted_pole && level == static_cast<int>(p[pole].size());
      return lifted ? kGrey : SetColour(code);
    }
  }
  return x >= PoleLeft(pole) && x <= PoleLeft(pole) + 16 ? kPole : kBoard;
}

}  // namespace puzzle
