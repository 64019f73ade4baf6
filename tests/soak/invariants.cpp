#include "tests/soak/invariants.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "game/state.h"

namespace soak {
namespace {

bool Whole(float v) {
  return std::isfinite(v) && v == std::trunc(v);
}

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
    if (count < 0 || count > 10) return Join("BES out of 0..10 at pole, count", {pole, count});
    if (BJO[pole][0] != 99) return Join("base marker is not 99 at pole", {pole});
    p.count[pole] = count;
    for (int level = 1; level <= count; ++level) {
      if (!Whole(BJO[pole][level])) return Join("BJO not whole at pole, level", {pole, level});
      p.level[pole][level] = N(BJO[pole][level]);
    }
  }
  return "";
}

std::string CheckPosition(const Position& p, int disks) {
  if (p.count[1] + p.count[2] + p.count[3] != 2 * disks)
    return Join("disk counts do not add up to 2 x EN", {p.count[1], p.count[2], p.count[3]});
  std::vector<int> codes;
  for (int pole = 1; pole <= 3; ++pole) {
    for (int level = 1; level <= p.count[pole]; ++level) {
      const int code = p.level[pole][level];
      codes.push_back(code);
      if (level > 1 && SizeOf(code) > SizeOf(p.level[pole][level - 1]))
        return Join("a disk lies on a smaller one at pole, level", {pole, level});
    }
  }
  std::vector<int> want;
  for (int size = 8 - disks; size <= 7; ++size) {
    want.push_back(size);
    want.push_back(size + 10);
  }
  std::sort(codes.begin(), codes.end());
  std::sort(want.begin(), want.end());
  if (codes != want) return "the disks on the poles are not each disk of both sets once";
  return "";
}

std::string CheckScalars() {
  if (!Whole(EN) || EN < 2 || EN > 5) return "EN is not a count from 2 to 5";
  if (!Whole(IDS) || IDS < 0) return "IDS is not a whole count";
  if (IDO.size() < static_cast<std::size_t>(kLogRows)) return "the move log lost rows 0 to 500";
  if (static_cast<std::size_t>(N(IDS)) >= IDO.size())
    return Join("the move log has no row for move", {N(IDS)});
  return "";
}

}  // namespace

std::string Position::ToString() const {
  std::ostringstream out;
  for (int pole = 1; pole <= 3; ++pole) {
    out << (pole > 1 ? " | " : "") << pole << ":";
    for (int l = 1; l <= count[pole]; ++l)
      out << " " << level[pole][l];
  }
  return out.str();
}

int SizeOf(int code) {
  return code > 10 ? code - 10 : code;
}

Position CurrentPosition() {
  Position p;
  ReadPoles(p);
  return p;
}

Position DealtPosition(int disks) {
  Position p;
  p.count = {0, disks, disks, 0};
  for (int e = 1; e <= disks; ++e) {
    p.level[1][e] = 8 - e;
    p.level[2][e] = 8 - e + 10;
  }
  return p;
}

std::string ApplyMove(Position& p, const LogRow& m) {
  if (m.from < 1 || m.from > 3 || m.to < 1 || m.to > 3) return "a pole out of 1..3";
  if (m.from == m.to) return "source and destination are the same pole";
  if (p.count[m.from] == 0) return "the source pole is empty";
  const int code = p.level[m.from][p.count[m.from]];
  if (p.count[m.to] > 0 && SizeOf(code) > SizeOf(p.level[m.to][p.count[m.to]]))
    return "the disk is larger than the destination's top disk";
  if (p.count[m.to] >= 11) return "the destination pole is full";
  p.level[m.from][p.count[m.from]--] = 0;
  p.level[m.to][++p.count[m.to]] = code;
  return "";
}

std::vector<LogRow> LoggedMoves(int count) {
  std::vector<LogRow> rows;
  for (int n = 1; n <= count && static_cast<std::size_t>(n) < IDO.size(); ++n)
    rows.push_back({N(IDO[n][0]), N(IDO[n][1]), N(IDO[n][2])});
  return rows;
}

std::string ReplayLog(int moves, Position& out) {
  out = DealtPosition(N(EN));
  for (int n = 1; n <= moves; ++n) {
    if (static_cast<std::size_t>(n) >= IDO.size()) return Join("the log has no row", {n});
    for (int col = 0; col < 3; ++col)
      if (!Whole(IDO[n][col])) return Join("log entry not whole at move, column", {n, col});
    const LogRow m{N(IDO[n][0]), N(IDO[n][1]), N(IDO[n][2])};
    const bool from_ok = m.from >= 1 && m.from <= 3 && out.count[m.from] > 0;
    const int moved = from_ok ? out.level[m.from][out.count[m.from]] : -1;
    if (std::string why = ApplyMove(out, m); !why.empty())
      return Join("logged move " + why + ": move, from, to", {n, m.from, m.to});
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
    return "the deal plus the logged moves gives " + replayed.ToString() + ", the poles hold " +
           now.ToString();
  return "";
}

std::string CheckAtDestinationPrompt() {
  if (std::string why = CheckScalars(); !why.empty()) return why;
  if (IDS < 1) return "a disk is lifted but the pending move is not counted";
  Position now;
  if (std::string why = ReadPoles(now); !why.empty()) return why;
  if (std::string why = CheckPosition(now, N(EN)); !why.empty()) return why;
  Position replayed;
  if (std::string why = ReplayLog(N(IDS) - 1, replayed); !why.empty()) return why;
  if (replayed != now)
    return "the deal plus the logged moves gives " + replayed.ToString() + ", the poles hold " +
           now.ToString();
  const int n = N(IDS);
  const int from = N(IDO[n][0]);
  if (from < 1 || from > 3 || now.count[from] == 0)
    return Join("the pending move's source is no pole with disks", {from});
  if (N(IDO[n][2]) != now.level[from][now.count[from]])
    return Join("the pending move's code is not the lifted disk", {N(IDO[n][2])});
  if (N(IMO) != from) return "IMO is not the pending move's source pole";
  return "";
}

std::string CheckPicture(const screen::Model& model, int lifted_pole, int move_number) {
  const Position p = CurrentPosition();
  for (int pole = 1; pole <= 3; ++pole) {
    const int pole_left = 80 * (2 * pole - 1);
    const int centre = pole_left + 8;
    for (int level = 1; level <= 11; ++level) {
      const int y = 300 - 16 * level + 8;
      if (level <= p.count[pole]) {
        const int code = p.level[pole][level];
        const int size = SizeOf(code);
        const int left = centre - 10 * size, right = left + 20 * size;
        int fill = code > 10 ? 1 : 15;
        if (pole == lifted_pole && level == p.count[pole]) fill = 7;
        const bool ok = model.Pixel(left - 1, y) == 9 && model.Pixel(left, y) == 5 &&
                        model.Pixel(left + 1, y) == fill && model.Pixel(centre, y) == fill &&
                        model.Pixel(right - 1, y) == fill && model.Pixel(right, y) == 5 &&
                        model.Pixel(right + 1, y) == 9;
        if (!ok) return Join("disk picture wrong at pole, level, code", {pole, level, code});
      } else {
        const bool ok = model.Pixel(pole_left - 3, y) == 9 && model.Pixel(pole_left, y) == 3 &&
                        model.Pixel(pole_left + 16, y) == 3 && model.Pixel(pole_left + 19, y) == 9;
        if (!ok) return Join("a disk shows above the top of pole, level", {pole, level});
      }
    }
  }
  // The move number: the number format puts a blank before and after the digits.
  std::string shown;
  for (int c = 66; c < screen::kColumns; ++c) {
    const screen::Cell& cell = model.At(c, 3);
    if (cell.part != screen::Cell::kRight) screen::AppendUtf8(shown, cell.ch);
  }
  const std::string want = " " + std::to_string(move_number) + " 回目";
  if (shown.compare(0, want.size(), want) != 0)
    return "row 3 shows \"" + shown + "\" where the move number \"" + want + "\" belongs";
  if (model.colour() != 0) return Join("the text colour is not 0 at the prompt", {model.colour()});
  return "";
}

}  // namespace soak
