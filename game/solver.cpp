#include "game/solver.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace solver {
namespace {

// A position is a number: one digit in base 12 for each disk size, the smallest lowest, telling
// where the two disks of that size lie. Digits 0 to 8 are 3 * (first set's pole) + (second
// set's pole), poles counted from 0; where both lie on one pole, the first set's disk is the
// lower. Digits 9 to 11: both on pole digit - 9, the second set's disk the lower. Every number
// is a position the game can reach, with the disks of each pole largest at the bottom.
constexpr int kPlaces = 12;
constexpr std::uint8_t kUnknown = 0xFF;

// 12 to the power of 0 to 5: the weight of each size's digit, and the positions of each count.
constexpr int kWeight[kMostDisks + 2] = {1, 12, 144, 1728, 20736, 248832, 2985984};

constexpr int Digit(int first_pole, int second_pole, bool second_lower) {
  return first_pole == second_pole && second_lower ? 9 + first_pole : 3 * first_pole + second_pole;
}
constexpr int FirstPole(int digit) {
  return digit >= 9 ? digit - 9 : digit / 3;
}
constexpr int SecondPole(int digit) {
  return digit >= 9 ? digit - 9 : digit % 3;
}
// Which set's disk of the size is on top where both lie on one pole: 1 the second's.
constexpr int UpperSet(int digit) {
  return digit >= 9 ? 0 : 1;
}

// The position after a disk of one size moves to pole `to`: its digit, `digit` before, becomes
// this. Where the other disk of its size lies on that pole, it lands on that one.
constexpr int Moved(int digit, int set, int to) {
  return set == 0 ? Digit(to, SecondPole(digit), to == SecondPole(digit))
                  : Digit(FirstPole(digit), to, false);
}

// Calls move(from, to, position after) for every move the rule allows, poles counted from 0.
// Only two sizes can move: the smallest (its disks on top of their poles go anywhere, as nothing
// is smaller), and, where both smallest disks lie on one pole c, the next size with a disk off c
// while everything smaller lies on c: that disk, where nothing lies on it, goes to the third pole,
// or onto the other disk of its size where that one lies off c too. Any other disk has a smaller
// disk on it or on every pole it could go to.
template <typename Visit>
void ForEachMove(int disks, int position, Visit&& move) {
  const int smallest = position % kPlaces;
  const int first = FirstPole(smallest), second = SecondPole(smallest);
  const auto go = [&](int digit, int weight, int set, int from, int to) {
    move(from, to, position + (Moved(digit, set, to) - digit) * weight);
  };
  if (first != second) {
    for (int to = 0; to < 3; ++to) {
      if (to != first) go(smallest, 1, 0, first, to);
      if (to != second) go(smallest, 1, 1, second, to);
    }
    return;
  }
  const int c = first;
  for (int to = 0; to < 3; ++to) {
    if (to != c) go(smallest, 1, UpperSet(smallest), c, to);
  }
  int rest = position / kPlaces;
  for (int size = 1, weight = kPlaces; size < disks; ++size, weight *= kPlaces, rest /= kPlaces) {
    const int digit = rest % kPlaces;
    const int f = FirstPole(digit), g = SecondPole(digit);
    if (f == c && g == c) continue;
    if (f == g) {
      go(digit, weight, UpperSet(digit), f, 3 - f - c);
    } else if (f != c && g != c) {
      go(digit, weight, 0, f, g);
      go(digit, weight, 1, g, f);
    } else if (f != c) {
      go(digit, weight, 0, f, 3 - f - c);
    } else {
      go(digit, weight, 1, g, 3 - g - c);
    }
    return;
  }
}

// The solved positions: each set complete and alone on a pole, the first set off pole 1, the
// second off pole 2.
std::vector<int> SolvedPositions(int disks) {
  std::vector<int> solved;
  for (int first = 0; first < 3; ++first) {
    for (int second = 0; second < 3; ++second) {
      if (first == second || first == 0 || second == 1) continue;
      int position = 0;
      for (int size = 0; size < disks; ++size)
        position = position * kPlaces + Digit(first, second, false);
      solved.push_back(position);
    }
  }
  return solved;
}

// The distance of every position of a count to the nearest solved one.
class Table {
 public:
  explicit Table(int disks) : disks_(disks), distance_(kWeight[disks], kUnknown) {
    std::vector<int> queue;
    queue.reserve(distance_.size());
    for (const int position : SolvedPositions(disks)) {
      distance_[position] = 0;
      queue.push_back(position);
    }
    // The farthest position of any count is 119 moves away: a byte holds every distance.
    for (std::size_t next = 0; next < queue.size(); ++next) {
      const int position = queue[next];
      const std::uint8_t further = distance_[position] + 1;
      ForEachMove(disks, position, [&](int, int, int reached) {
        if (distance_[reached] != kUnknown) return;
        distance_[reached] = further;
        queue.push_back(reached);
      });
    }
  }

  int Distance(int position) const { return distance_[position]; }

  // The first of the moves to a position one nearer, in the order of their poles.
  Move Best(int position, int only_from) const {
    const int distance = Distance(position);
    Move best;
    if (distance == 0) return best;
    ForEachMove(disks_, position, [&](int from, int to, int reached) {
      if (only_from != 0 && from != only_from - 1) return;
      if (Distance(reached) != distance - 1) return;
      const Move move{from + 1, to + 1};
      if (best.from == 0 || move.from < best.from || (move.from == best.from && move.to < best.to))
        best = move;
    });
    return best;
  }

  std::size_t bytes() const { return distance_.size(); }

 private:
  int disks_;
  std::vector<std::uint8_t> distance_;
};

// The tables made so far, one for each count, shared by whoever asks (a table is read only once
// made).
struct Tables {
  std::mutex mutex;
  std::shared_ptr<const Table> table[kMostDisks + 1];
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

std::shared_ptr<const Table> TableOf(int disks) {
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  if (!tables.table[disks]) tables.table[disks] = std::make_shared<const Table>(disks);
  return tables.table[disks];
}

// The number of a position, or -1 where the game cannot reach it.
int PositionOf(int disks, const Poles& poles) {
  if (disks < kFewestDisks || disks > kMostDisks) return -1;
  const int smallest = 8 - disks;
  // Each disk's pole, and whether the second set's disk of its size lies under the first's.
  int pole_of[2][kMostDisks] = {};
  bool placed[2][kMostDisks] = {};
  bool second_lower[kMostDisks] = {};
  int count = 0;
  for (int pole = 1; pole <= 3; ++pole) {
    int below = 99;  // the base counts as larger than any disk
    for (const int code : poles[pole]) {
      const int set = code > 10 ? 1 : 0;
      const int size = code - 10 * set;
      if (size < smallest || size > 7 || size > below) return -1;
      const int index = size - smallest;
      if (placed[set][index]) return -1;
      placed[set][index] = true;
      pole_of[set][index] = pole - 1;
      if (set == 0 && placed[1][index] && pole_of[1][index] == pole - 1) second_lower[index] = true;
      below = size;
      ++count;
    }
  }
  if (count != 2 * disks) return -1;
  int position = 0;
  for (int size = disks - 1; size >= 0; --size)
    position = position * kPlaces + Digit(pole_of[0][size], pole_of[1][size], second_lower[size]);
  return position;
}

}  // namespace

int MovesToSolve(int disks, const Poles& poles) {
  const int position = PositionOf(disks, poles);
  return position < 0 ? -1 : TableOf(disks)->Distance(position);
}

Move BestMove(int disks, const Poles& poles, int from) {
  const int position = PositionOf(disks, poles);
  if (position < 0 || from < 0 || from > 3) return {};
  return TableOf(disks)->Best(position, from);
}

int FewestMoves(int disks) {
  if (disks < kFewestDisks || disks > kMostDisks) return -1;
  Poles dealt;
  for (int size = 7; size >= 8 - disks; --size) {
    dealt[1].push_back(size);
    dealt[2].push_back(size + 10);
  }
  return MovesToSolve(disks, dealt);
}

std::size_t TableBytes() {
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  std::size_t bytes = 0;
  for (const auto& table : tables.table)
    bytes += table ? table->bytes() : 0;
  return bytes;
}

void Forget() {
  Tables& tables = TheTables();
  std::lock_guard lock(tables.mutex);
  for (auto& table : tables.table)
    table.reset();
}

}  // namespace solver
