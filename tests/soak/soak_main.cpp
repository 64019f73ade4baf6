// The soak and long-game runs from the command line:
//
//   soak [--seed N] [--keys N | --seconds S] [--replay-limit N] [--replay-chance P]
//       random play; prints what was played and the keys per second
//   soak --long-game [--disks N] [--moves N] [--replay-moves N] [--replay-stop K]
//       one long game, a full undo and a replay; prints times and the log's bytes per move
//   soak --script FILE    plays the keys of a file (a fuzzer's input: its bytes as keys)
//
// Exits with status 1 when a check fails, printing what failed and the keys of the run.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/soak/soak.h"

namespace {

void PrintCounts(const soak::Counts& c) {
  std::printf(
      "keys %llu, checks %llu, moves %llu, put back %llu, refused %llu, undos %llu, deals %llu, "
      "runs %llu, solved %llu\n"
      "replays %llu (%llu steps, %llu stopped, %llu pauses, %llu not started: log too long), "
      "longest log %d\n",
      (unsigned long long)c.keys, (unsigned long long)c.checks, (unsigned long long)c.moves,
      (unsigned long long)c.putbacks, (unsigned long long)c.refused, (unsigned long long)c.undos,
      (unsigned long long)c.deals, (unsigned long long)c.runs, (unsigned long long)c.solved,
      (unsigned long long)c.replays, (unsigned long long)c.replay_steps,
      (unsigned long long)c.stopped, (unsigned long long)c.paused, (unsigned long long)c.skipped,
      c.longest_log);
}

int Fail(const std::string& why, const std::string& script) {
  std::printf("FAILED: %s\nkeys of the run (%zu bytes): %s\n", why.c_str(), script.size(),
              soak::Quoted(script).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  soak::SoakOptions soak_options;
  soak::LongGameOptions long_options;
  bool long_game = false;
  std::string script_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    auto value = [&] { return std::string(argv[++i]); };
    if (arg == "--long-game") {
      long_game = true;
    } else if (arg == "--seed" && has_value) {
      soak_options.seed = long_options.seed = std::stoull(value());
    } else if (arg == "--keys" && has_value) {
      soak_options.keys = std::stoull(value());
    } else if (arg == "--seconds" && has_value) {
      soak_options.seconds = std::stod(value());
    } else if (arg == "--replay-limit" && has_value) {
      soak_options.replay_limit = std::stoi(value());
    } else if (arg == "--replay-chance" && has_value) {
      soak_options.replay_chance = std::stod(value());
    } else if (arg == "--disks" && has_value) {
      long_options.disks = std::stoi(value());
    } else if (arg == "--moves" && has_value) {
      long_options.moves = std::stoi(value());
    } else if (arg == "--replay-moves" && has_value) {
      long_options.replay_moves = std::stoi(value());
    } else if (arg == "--replay-stop" && has_value) {
      long_options.replay_stop = std::stoi(value());
    } else if (arg == "--script" && has_value) {
      script_file = value();
    } else {
      std::fprintf(stderr, "soak: unknown or incomplete option %s\n", arg.c_str());
      return 2;
    }
  }

  if (!script_file.empty()) {
    std::ifstream in(script_file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "soak: cannot read %s\n", script_file.c_str());
      return 2;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string keys =
        soak::KeysFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::printf("keys: %s\n", soak::Quoted(keys).c_str());
    soak::Driver driver(3);
    if (std::string why = driver.Type(keys); !why.empty()) return Fail(why, driver.script());
    PrintCounts(driver.counts());
    std::printf("ok, the program waits at %s\n", soak::Name(driver.where()));
    return 0;
  }

  if (long_game) {
    const soak::LongGameResult r = soak::RunLongGame(long_options);
    if (!r.failure.empty()) return Fail(r.failure, "");
    PrintCounts(r.counts);
    std::printf(
        "%d disks: %d moves in %.2f s, full undo in %.2f s, replay of %d moves in %.2f s\n"
        "move log: %zu bytes after %d moves, %.1f bytes per move; resident memory +%ld kB "
        "while they were played\n",
        long_options.disks, long_options.moves, r.seconds_moves, r.seconds_undo,
        long_options.replay_moves, r.seconds_replay, r.log_bytes, long_options.moves,
        r.bytes_per_move, r.rss_growth_kb);
    return 0;
  }

  const soak::SoakResult r = soak::RunSoak(soak_options);
  PrintCounts(r.counts);
  std::printf("seed %llu: %llu keys in %.2f s, %.0f keys per second\n",
              (unsigned long long)soak_options.seed, (unsigned long long)r.counts.keys, r.seconds,
              r.seconds > 0 ? r.counts.keys / r.seconds : 0.0);
  if (!r.failure.empty()) return Fail(r.failure, r.script);
  return 0;
}
