// Microbenchmarks of the solver the hint asks: the best move at the farthest position of five
// disks a set, with its count's distances found first (the first hint of a run) and kept (every
// hint after), and the memory the distances take.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "game/solver.h"
#include "tests/model/puzzle.h"

namespace {

constexpr int kDisks = 5;

solver::Poles PolesOf(const puzzle::Position& p) {
  solver::Poles poles;
  for (int pole = 1; pole <= 3; ++pole)
    poles[pole].assign(p[pole].begin(), p[pole].end());
  return poles;
}

// The position farthest from every solved one, among all the model reaches from the deal.
const solver::Poles& Farthest() {
  static const solver::Poles farthest = [] {
    std::vector<puzzle::Position> positions{puzzle::Dealt(kDisks)};
    std::unordered_map<std::string, bool> seen{{puzzle::Describe(positions[0]), true}};
    solver::Poles far = PolesOf(positions[0]);
    int most = solver::MovesToSolve(kDisks, far);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const solver::Poles poles = PolesOf(positions[i]);
      const int moves = solver::MovesToSolve(kDisks, poles);
      if (moves > most) {
        most = moves;
        far = poles;
      }
      for (int from = 1; from <= 3; ++from) {
        for (int to = 1; to <= 3; ++to) {
          if (!puzzle::Allowed(positions[i], from, to)) continue;
          puzzle::Position q = positions[i];
          puzzle::Apply(q, from, to);
          if (seen.emplace(puzzle::Describe(q), true).second) positions.push_back(q);
        }
      }
    }
    return far;
  }();
  return farthest;
}

void Report(benchmark::State& state) {
  state.counters["moves"] = solver::MovesToSolve(kDisks, Farthest());
  state.counters["table_bytes"] = static_cast<double>(solver::TableBytes());
}

void BM_SolverFirstHint(benchmark::State& state) {
  const solver::Poles& far = Farthest();
  for (auto _ : state) {
    state.PauseTiming();
    solver::Forget();
    state.ResumeTiming();
    benchmark::DoNotOptimize(solver::BestMove(kDisks, far));
  }
  Report(state);
}
BENCHMARK(BM_SolverFirstHint)->Unit(benchmark::kMillisecond);

void BM_SolverHint(benchmark::State& state) {
  const solver::Poles& far = Farthest();
  for (auto _ : state) {
    benchmark::DoNotOptimize(solver::MovesToSolve(kDisks, far));
    benchmark::DoNotOptimize(solver::BestMove(kDisks, far));
  }
  Report(state);
}
BENCHMARK(BM_SolverHint)->Unit(benchmark::kMicrosecond);

}  // namespace
