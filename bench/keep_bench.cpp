// The kept game coming back at the start: a journal of a game of 1,000 moves with replays and
// undos played back into the program on the scripted backend, up to its last prompt, beside a
// start with nothing kept. The difference is what keeping adds to the start.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "game/game.h"
#include "game/state.h"
#include "screen/testing/testing.h"
#include "screen/units/keeper.h"
#include "tests/model/puzzle.h"

namespace {

const screen::KeepSettings kKeep{"karometteran bench", false};

class Store final : public screen::JournalStore {
 public:
  bool Load(std::string& file) override {
    if (!file_) return false;
    file = *file_;
    return true;
  }
  void Save(const std::string& file) override { file_ = file; }
  void Forget() override { file_.reset(); }
  std::string SetAside() override { return std::string(); }
  std::optional<std::string> file_;
};

void Start(screen::testing::Session& s, Store& store) {
  s.Start([&s, &store] { screen::RunKept(s.backend(), $BAS_MAIN, nullptr, store, kKeep); });
}

// Five disks a set; nine times: the 100-move solution, its replay, ten undos and the ten moves
// again, a fresh deal; then the solution once more: 1,090 moves, 9 replays of 100 steps.
const Store& LongGame() {
  static Store store = [] {
    Store kept;
    screen::testing::Session s;
    Start(s, kept);
    const std::string& solution = puzzle::kSolutions[5];
    s.Type("5");
    for (int round = 0; round < 9; ++round) {
      s.Type(solution);
      s.Type("5");  // typed alone: keys typed during a replay are its polls'
      s.Type(std::string(10, '6') + solution.substr(180) + "7");
    }
    s.Type(solution);
    return kept;
  }();
  return store;
}

void BM_StartWithNothingKept(benchmark::State& state) {
  for (auto _ : state) {
    Store store;
    screen::testing::Session s;
    Start(s, store);
  }
}
BENCHMARK(BM_StartWithNothingKept)->Unit(benchmark::kMillisecond);

void BM_StartBringingBackA1000MoveGame(benchmark::State& state) {
  const Store& kept = LongGame();
  state.counters["journal_bytes"] = static_cast<double>(kept.file_.value_or("").size());
  for (auto _ : state) {
    Store store = kept;
    screen::testing::Session s;
    Start(s, store);
    if (N(IDS) != 100 || !s.waiting()) {
      state.SkipWithError("the game did not come back at its last prompt");
      break;
    }
  }
}
BENCHMARK(BM_StartBringingBackA1000MoveGame)->Unit(benchmark::kMillisecond);

}  // namespace
