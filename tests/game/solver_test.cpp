// The solver against the puzzle model: for 2 and 3 disks a set every position the game can reach
// gets the distance an independent search finds (every move of the model tried until nothing
// changes), and a best move that is one; for 4 and 5 every reachable position's distance is one
// more than the least of its neighbours' (zero exactly where the model says solved), which only
// the true distances are, and the deal takes as many moves as the model's shortest solution.
#include "game/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/fewest.h"
#include "tests/model/puzzle.h"

namespace {

using puzzle::Position;

solver::Poles PolesOf(const Position& p) {
  solver::Poles poles;
  for (int pole = 1; pole <= 3; ++pole)
    poles[pole].assign(p[pole].begin(), p[pole].end());
  return poles;
}

std::string KeyOf(const Position& p) {
  std::string key;
  for (int pole = 1; pole <= 3; ++pole) {
    for (const int code : p[pole])
      key += static_cast<char>(code);
    key += '|';
  }
  return key;
}

// Every position the model reaches from the deal, and each one's neighbours by the model's move
// rule: the moves (from, to) and the index of the position each leads to.
struct Graph {
  std::vector<Position> positions;
  std::vector<std::vector<std::pair<solver::Move, int>>> next;
};

Graph Reachable(int disks) {
  Graph graph;
  std::unordered_map<std::string, int> index;
  graph.positions.push_back(puzzle::Dealt(disks));
  index[KeyOf(graph.positions[0])] = 0;
  for (std::size_t i = 0; i < graph.positions.size(); ++i) {
    std::vector<std::pair<solver::Move, int>> next;
    for (int from = 1; from <= 3; ++from) {
      for (int to = 1; to <= 3; ++to) {
        if (!puzzle::Allowed(graph.positions[i], from, to)) continue;
        Position q = graph.positions[i];
        puzzle::Apply(q, from, to);
        const auto [at, fresh] = index.emplace(KeyOf(q), static_cast<int>(graph.positions.size()));
        if (fresh) graph.positions.push_back(q);
        next.push_back({{from, to}, at->second});
      }
    }
    graph.next.push_back(std::move(next));
  }
  return graph;
}

int Power12(int n) {
  int p = 1;
  while (n-- > 0)
    p *= 12;
  return p;
}

// The brute force: a solved position is 0 away; any other one more than its nearest neighbour,
// found by sweeping over all positions until no distance changes.
std::vector<int> BruteDistances(const Graph& graph, int disks) {
  std::vector<int> distance(graph.positions.size(), INT_MAX);
  for (std::size_t i = 0; i < distance.size(); ++i) {
    if (puzzle::Solved(graph.positions[i], disks)) distance[i] = 0;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < distance.size(); ++i) {
      for (const auto& [move, j] : graph.next[i]) {
        if (distance[j] != INT_MAX && distance[j] + 1 < distance[i]) {
          distance[i] = distance[j] + 1;
          changed = true;
        }
      }
    }
  }
  return distance;
}

class SolverSmallCounts : public ::testing::TestWithParam<int> {};

TEST_P(SolverSmallCounts, EveryPositionGetsTheBruteForceDistanceAndABestMove) {
  const int disks = GetParam();
  const Graph graph = Reachable(disks);
  ASSERT_EQ(graph.positions.size(), static_cast<std::size_t>(Power12(disks)));
  const std::vector<int> brute = BruteDistances(graph, disks);
  for (std::size_t i = 0; i < graph.positions.size(); ++i) {
    const Position& p = graph.positions[i];
    const solver::Poles poles = PolesOf(p);
    ASSERT_EQ(solver::MovesToSolve(disks, poles), brute[i]) << puzzle::Describe(p);
    // For each pole, whether a shortest line begins there, and the solver's move from it.
    bool best_from[4] = {};
    for (const auto& [move, j] : graph.next[i])
      best_from[move.from] |= brute[j] == brute[i] - 1;
    for (int from = 0; from <= 3; ++from) {
      const solver::Move best = solver::BestMove(disks, poles, from);
      const bool any = from == 0 ? brute[i] > 0 : best_from[from];
      ASSERT_EQ(best.from != 0, any) << puzzle::Describe(p) << ", from pole " << from;
      if (!any) continue;
      if (from != 0) {
        ASSERT_EQ(best.from, from);
      }
      ASSERT_TRUE(puzzle::Allowed(p, best.from, best.to)) << puzzle::Describe(p);
      Position q = p;
      puzzle::Apply(q, best.from, best.to);
      ASSERT_EQ(solver::MovesToSolve(disks, PolesOf(q)), brute[i] - 1)
          << puzzle::Describe(p) << ", move " << best.from << best.to;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SolverSmallCounts, ::testing::Values(2, 3));

class SolverEveryCount : public ::testing::TestWithParam<int> {};

TEST_P(SolverEveryCount, DistancesAreOneMoreThanTheNearestNeighbourAndZeroWhereSolved) {
  const int disks = GetParam();
  const Graph graph = Reachable(disks);
  ASSERT_EQ(graph.positions.size(), static_cast<std::size_t>(Power12(disks)));
  std::vector<int> distance;
  for (const Position& p : graph.positions)
    distance.push_back(solver::MovesToSolve(disks, PolesOf(p)));
  for (std::size_t i = 0; i < graph.positions.size(); ++i) {
    const Position& p = graph.positions[i];
    ASSERT_GE(distance[i], 0) << puzzle::Describe(p);
    ASSERT_EQ(distance[i] == 0, puzzle::Solved(p, disks)) << puzzle::Describe(p);
    if (distance[i] == 0) continue;
    int nearest = INT_MAX;
    for (const auto& [move, j] : graph.next[i])
      nearest = std::min(nearest, distance[j]);
    ASSERT_EQ(distance[i], nearest + 1) << puzzle::Describe(p);
  }
}

TEST_P(SolverEveryCount, TheDealTakesAsManyMovesAsTheShortestSolution) {
  const int disks = GetParam();
  const std::string& solution = puzzle::kSolutions[disks];
  ASSERT_TRUE(puzzle::Solved(puzzle::Play(disks, solution), disks));
  EXPECT_EQ(solver::FewestMoves(disks), static_cast<int>(solution.size() / 2));
  EXPECT_EQ(kFewestMoves[disks], solver::FewestMoves(disks)) << "the help's table";
  EXPECT_EQ(solver::FewestMoves(disks), solver::MovesToSolve(disks, PolesOf(puzzle::Dealt(disks))));
  // Following the best moves from the deal solves it in that many moves.
  Position p = puzzle::Dealt(disks);
  int moves = 0;
  for (solver::Move m; (m = solver::BestMove(disks, PolesOf(p))).from != 0; ++moves) {
    ASSERT_TRUE(puzzle::Allowed(p, m.from, m.to)) << puzzle::Describe(p);
    puzzle::Apply(p, m.from, m.to);
  }
  EXPECT_TRUE(puzzle::Solved(p, disks)) << puzzle::Describe(p);
  EXPECT_EQ(moves, solver::FewestMoves(disks));
}

INSTANTIATE_TEST_SUITE_P(Counts, SolverEveryCount, ::testing::Values(2, 3, 4, 5));

TEST(Solver, APositionTheGameCannotReachHasNoDistanceAndNoMove) {
  Position p = puzzle::Dealt(3);
  struct Case {
    std::string what;
    int disks;
    Position position;
  };
  std::vector<Case> cases;
  cases.push_back({"another count", 4, p});
  cases.push_back({"a count the game has not", 6, puzzle::Dealt(5)});
  Position missing = p;
  missing[1].pop_back();
  cases.push_back({"a disk missing", 3, missing});
  Position twice = p;
  twice[3].push_back(p[1].back());
  twice[2].pop_back();
  cases.push_back({"a disk twice", 3, twice});
  Position upside = p;
  puzzle::Apply(upside, 1, 3);
  puzzle::Apply(upside, 1, 3);  // the larger onto the smaller
  cases.push_back({"a disk on a smaller one", 3, upside});
  Position foreign = p;
  foreign[1].pop_back();
  foreign[1].push_back(10);
  cases.push_back({"a code no disk has", 3, foreign});
  for (const Case& c : cases) {
    EXPECT_EQ(solver::MovesToSolve(c.disks, PolesOf(c.position)), -1) << c.what;
    EXPECT_EQ(solver::BestMove(c.disks, PolesOf(c.position)), solver::Move{}) << c.what;
  }
  EXPECT_EQ(solver::FewestMoves(1), -1);
  EXPECT_EQ(solver::BestMove(3, PolesOf(p), 4), solver::Move{}) << "no pole 4";
}

}  // namespace
