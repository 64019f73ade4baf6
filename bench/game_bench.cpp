// Microbenchmarks of the game on the scripted backend, which runs unpaced: the replay's busy
// pause, and a whole solved game of five disks a set followed by its replay.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <string>
#include <unordered_map>

#include "game/game.h"
#include "screen/testing.h"

namespace {

// The shortest solution for `disks` a set, as the keys of its moves ("13" moves pole 1's top
// disk to pole 3), found by a breadth-first search over the positions.
std::string Solution(int disks) {
  using Position = std::array<std::string, 3>;  // disk codes from the bottom, as characters
  const auto key = [](const Position& p) { return p[0] + '|' + p[1] + '|' + p[2]; };
  const auto size = [](char code) { return code > 10 ? code - 10 : code; };
  Position start;
  std::string first, second;
  for (char s = 7; s >= 8 - disks; --s) {
    first.push_back(s);
    second.push_back(static_cast<char>(s + 10));
  }
  start = {first, second, ""};
  const auto solved = [&](const Position& p) {
    return (p[1] == first || p[2] == first) && (p[0] == second || p[2] == second);
  };
  std::unordered_map<std::string, std::pair<std::string, std::string>> from;  // position: last
  std::deque<Position> queue{start};
  from[key(start)] = {"", ""};
  while (!queue.empty()) {
    const Position p = queue.front();
    queue.pop_front();
    if (solved(p)) {
      std::string keys;
      for (std::string k = key(p); !from[k].first.empty(); k = from[k].first)
        keys = from[k].second + keys;
      return keys;
    }
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        if (a == b || p[a].empty()) continue;
        if (!p[b].empty() && size(p[a].back()) > size(p[b].back())) continue;
        Position q = p;
        q[b].push_back(q[a].back());
        q[a].pop_back();
        if (from.emplace(key(q), std::make_pair(key(p), std::string{char('1' + a), char('1' + b)}))
                .second) {
          queue.push_back(q);
        }
      }
    }
  }
  return "";
}

void BM_DelayStep(benchmark::State& state) {
  screen::testing::Session session;  // the scripted backend, installed
  for (auto _ : state)
    DelayStep();
  benchmark::DoNotOptimize(T);
}
BENCHMARK(BM_DelayStep)->Unit(benchmark::kMillisecond);

void BM_SolveAndReplay(benchmark::State& state) {
  const std::string solution = Solution(5);
  if (solution.size() != 200) state.SkipWithError("no 100-move solution found");
  for (auto _ : state) {
    screen::testing::Session session;
    session.Start($BAS_MAIN);
    session.Type("5" + solution);
    if (N(IDS) != 100 || session.Row(5).find("おめでとう") == std::string::npos) {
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
