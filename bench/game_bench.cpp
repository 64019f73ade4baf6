// Microbenchmarks of the game on the scripted backend, which runs unpaced: the replay's busy
// pause, and a whole solved game of five disks a set followed by its replay.
#include <benchmark/benchmark.h>

#include <string>

#include "game/game.h"
#include "game/state.h"
#include "screen/testing/testing.h"
#include "tests/model/puzzle.h"

namespace {

void BM_DelayStep(benchmark::State& state) {
  screen::testing::Session session;  // the scripted backend, installed
  for (auto _ : state)
    DelayStep();
  benchmark::DoNotOptimize(T);
}
BENCHMARK(BM_DelayStep)->Unit(benchmark::kMillisecond);

void BM_SolveAndReplay(benchmark::State& state) {
  const std::string& solution = puzzle::kSolutions[5];
  for (auto _ : state) {
    screen::testing::Session session;
    session.Start($BAS_MAIN);
    session.Type("5" + solution);
    if (N(IDS) != 100 ||
        session.Text(puzzle::kCongratulationAt.column, puzzle::kCongratulationAt.row, 40)
                .rfind(puzzle::Congratulation(100), 0) != 0) {
      state.SkipWithError("the solution was not congratulated");
      break;
    }
    session.Type("5");
    if (N(IDS) != 100 || !session.waiting()) {
      state.SkipWithError("the replay did not come back to the prompt");
      break;
    }
  }
}
BENCHMARK(BM_SolveAndReplay)->Unit(benchmark::kMillisecond);

}  // namespace
