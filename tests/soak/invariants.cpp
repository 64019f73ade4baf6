/*
 * Tests the poles, the scalars and the move log of the game state against each other, then the
 * drawn picture against the poles. Both prompt checks follow the same path: scalars, poles, the
 * disks on them, and last the log replayed from a fresh deal. That order matters, because values
 * such as IDS and the disk counts become array indexes in later steps. CheckPicture does not
 * repeat these tests, so it belongs after a state check that has passed.
 */
#include "tests/soak/invariants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "game/state.h"

namespace soak {

using namespace puzzle;

namespace {

// Infinity equals its own truncation, so the finite test is what rejects it; NaN fails both tests.
bool Whole(float v) {
  return std::isfinite(v) && v == std::trunc(v);
}

// For example, "x" with the values 1 and 2 gives "x (1, 2)".
std::string Join(const std::string& what, std::initializer_list<int> values) {
  std::ostringstream out;
  out << what << " (";
  const char* sep = "";
  for (int v : values) {
    out << sep << v;
    sep = ", ";
  }
  out << ")";
  return out.str();
}

// The poles as the state holds them, with the checks that must come before reading them.
std::string ReadPoles(Position& p) {
  p = Position{};
  for (int pole = 1; pole <= 3; ++pole) {
    if (!Whole(BES[pole])) return Join("BES not whole at pole", {pole});
    const int count = N(BES[pole]);
    // The count becomes the highest level read from BJO below, so its range is checked first; 10
    // is two sets of 5 disks.
    if (count < 0 || count > 10) return Join("BES out of 0..10 at pole, count", {pole, count});
    if (BJO[pole][0] != 99) return Join("base marker is not 99 at pole", {pole});
    for (int level = 1; level <= count; ++level) {
      if (!Whole(BJO[pole][level])) return Join("BJO not whole at pole, level", {pole, level});
      // Level 1 is the lowest disk and lands at index 0 of the vector, because level 0 of BJO
      // holds the base marker.
      p[pole].push_back(N(BJO[pole][level]));
    }
  }
  return "";
}

std::string CheckPosition(const Position& p, int disks) {
  const auto count = [&](int pole) { return static_cast<int>(p[pole].size()); };
  if (count(1) + count(2) + count(3) != 2 * disks)
    return Join("disk counts do not add up to 2 x EN", {count(1), count(2), count(3)});
  std::vector<int> codes;
  for (int pole = 1; pole <= 3; ++pole) {
    for (int level = 1; level <= count(pole); ++level) {
      const int code = p[pole][level - 1];
      codes.push_back(code);
      // Only a larger disk on a smaller one is wrong; equal sizes may touch, as both sets have
      // them.
      if (level > 1 && SizeOf(code) > SizeOf(p[pole][level - 2]))
        return Join("a disk lies on a smaller one at pole, level", {pole, level});
    }
  }
  // Every disk of both sets, each once: the codes of the deal.
  std::vector<int> want;
  for (const Pole& pole : Dealt(disks))
    want.insert(want.end(), pole.begin(), pole.end());
  // Sorting takes the poles out of the comparison, so a code held twice in place of another is
  // found even when the total is right.
  std::sort(codes.begin(), codes.end());
  std::sort(want.begin(), want.end());
  if (codes != want) return "the disks on the poles are not each disk of both sets once";
  return "";
}

std::string CheckScalars() {
  if (!Whole(EN) || EN < 2 || EN > 5) return "EN is not a count from 2 to 5";
  if (!Whole(IDS) || IDS < 0) return "IDS is not a whole count";
  if (IDO.size() < static_cast<std::size_t>(kLogRows)) return "the move log lost rows 0 to 500";
  // Rows count from 0, so IDS at 3 needs at least 4 rows.
  if (static_cast<std::size_t>(N(IDS)) >= IDO.size())
    return Join("the move log has no row for move", {N(IDS)});
  return "";
}

}  // namespace

std::string ReplayLog(int moves, Position& out) {
  out = Dealt(N(EN));
  for (int n = 1; n <= moves; ++n) {
    if (static_cast<std::size_t>(n) >= IDO.size()) return Join("the log has no row", {n});
    for (int col = 0; col < 3; ++col)
      if (!Whole(IDO[n][col])) return Join("log entry not whole at move, column", {n, col});
    const Move m{N(IDO[n][0]), N(IDO[n][1]), N(IDO[n][2])};
    // The rules are asked before from is used as an index here and before its top disk is read.
    if (std::string why = Refusal(out, m.from, m.to); !why.empty())
      return Join("logged move " + why + ": move, from, to", {n, m.from, m.to});
    // Must be read before Apply, which takes this disk off the pole.
    const int moved = out[m.from].back();
    Apply(out, m.from, m.to);
    if (moved != m.code)
      return Join("logged disk code is not the disk moved: move, logged, moved",
                  {n, m.code, moved});
  }
  return "";
}

std::string CheckAtSourcePrompt() {
  if (std::string why = CheckScalars(); !why.empty()) return why;
  Position now;
  if (std::string why = ReadPoles(now); !why.empty()) return why;
  if (std::string why = CheckPosition(now, N(EN)); !why.empty()) return why;
  Position replayed;
  if (std::string why = ReplayLog(N(IDS), replayed); !why.empty()) return why;
  if (replayed != now)
    return "the deal plus the logged moves gives " + Describe(replayed) + ", the poles hold " +
           Describe(now);
  return "";
}

std::string CheckAtDestinationPrompt() {
  if (std::string why = CheckScalars(); !why.empty()) return why;
  // Without this test, IDS at 0 would ask for a replay of -1 moves and take row 0 for the pending
  // move.
  if (IDS < 1) return "a disk is lifted but the pending move is not counted";
  Position now;
  if (std::string why = ReadPoles(now); !why.empty()) return why;
  if (std::string why = CheckPosition(now, N(EN)); !why.empty()) return why;
  Position replayed;
  // The lifted disk still stands on its source pole in the state, so the pending move is left out:
  // with IDS at 4, 3 moves are replayed.
  if (std::string why = ReplayLog(N(IDS) - 1, replayed); !why.empty()) return why;
  if (replayed != now)
    return "the deal plus the logged moves gives " + Describe(replayed) + ", the poles hold " +
           Describe(now);
  const int n = N(IDS);
  const int from = N(IDO[n][0]);
  // The range test has to come first, since from then indexes the poles.
  if (from < 1 || from > 3 || now[from].empty())
    return Join("the pending move's source is no pole with disks", {from});
  if (N(IDO[n][2]) != now[from].back())
    return Join("the pending move's code is not the lifted disk", {N(IDO[n][2])});
  if (N(IMO) != from) return "IMO is not the pending move's source pole";
  return "";
}

std::string CheckPicture(const screen::Model& model, int lifted_pole, int move_number) {
  const Position p = Current();
  // At the middle row of every level: both edges of a disk, just inside and outside them, and
  // its centre; or the pole's edges and the board beside them.
  for (int pole = 1; pole <= 3; ++pole) {
    // Two sets of at most 5 disks reach level 10, so level 11 lies above even a full stack.
    for (int level = 1; level <= 11; ++level) {
      const int y = LevelTop(level) + 8;
      // Only four of the seven places are filled, which is why count starts at 4; a disk replaces
      // all seven.
      std::array<int, 7> xs = {PoleLeft(pole) - 3, PoleLeft(pole), PoleLeft(pole) + 16,
                               PoleLeft(pole) + 19};
      int count = 4;
      if (level <= static_cast<int>(p[pole].size())) {
        const int size = SizeOf(p[pole][level - 1]);
        const int left = DiskLeft(pole, size), right = DiskRight(pole, size);
        xs = {left - 1, left, left + 1, PoleCentre(pole), right - 1, right, right + 1};
        count = 7;
      }
      for (int i = 0; i < count; ++i) {
        const int x = xs[i];
        if (model.GraphicsPixel(x, y) != ExpectedBoardPixel(p, lifted_pole, pole, x, y))
          return level <= static_cast<int>(p[pole].size())
                     ? Join("disk picture wrong at pole, level, code",
                            {pole, level, p[pole][level - 1]})
                     : Join("a disk shows above the top of pole, level", {pole, level});
      }
    }
  }
  // The move number: the number format puts a blank before and after the digits.
  std::string shown;
  for (int c = kMoveNumberAt.column; c < screen::kColumns; ++c) {
    const screen::Cell& cell = model.At(c, kMoveNumberAt.row);
    // A double-width character covers two cells, and skipping its right half adds it to the text
    // once.
    if (cell.part != screen::Cell::kRight) screen::AppendUtf8(shown, cell.ch);
  }
  const std::string want = MoveNumber(move_number);
  if (shown.compare(0, want.size(), want) != 0)
    return "row 3 shows \"" + shown + "\" where the move number \"" + want + "\" belongs";
  if (model.colour() != 0) return Join("the text colour is not 0 at the prompt", {model.colour()});
  return "";
}

}  // namespace soak
