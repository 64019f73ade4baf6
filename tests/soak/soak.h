// Random play through the whole program, and long games, on the test backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/soak/driver.h"

namespace soak {

struct SoakOptions {
  std::uint64_t seed = 1;
  std::uint64_t keys = 10000;   // stop after this many keys ...
  double seconds = 0;           // ... or, when above 0, after this much time instead
  int replay_limit = 8;         // replays only while the log holds at most this many moves
  double replay_chance = 0.01;  // chance of a replay key at the source prompt, when allowed
};

struct SoakResult {
  Counts counts;
  std::string failure;  // empty when every check held
  std::string script;   // the keys of the failing run, to replay it alone
  double seconds = 0;
};

// Plays random keys (digits, full-width digits, letters, space, return, control characters,
// other characters) with undos, new deals, new counts, quits, and replays stopped and paused at
// random, checking after every key.
SoakResult RunSoak(const SoakOptions& options);

// The keys a fuzzer's bytes stand for: a byte below 0x80 is that character (so digits, letters,
// space, return and control characters type themselves), a higher byte one of sixteen other
// characters: the full-width digits and a few that are no digit.
std::string KeysFromBytes(const std::uint8_t* data, std::size_t size);

// Shows keys as a C++ string literal, escapes included, so a failing run can become a test.
std::string Quoted(const std::string& keys);

struct LongGameOptions {
  int disks = 5;
  int moves = 20000;        // moves made in one game, then all taken back
  int replay_moves = 5000;  // moves made afresh and then replayed
  int replay_stop = 0;      // when above 0, the return key stops the replay at this step
  std::uint64_t seed = 7;
};

struct LongGameResult {
  std::string failure;
  Counts counts;
  std::size_t log_bytes = 0;  // bytes the move log holds after the long game
  long rss_growth_kb = 0;     // resident memory gained while the long game was played
  double bytes_per_move = 0;  // the move log's bytes per move made
  double seconds_moves = 0, seconds_undo = 0, seconds_replay = 0;
};

// One game of `moves` random legal moves, every one checked; then every move taken back, down to
// the deal; then `replay_moves` moves and a replay of them. The log must hold exactly the moves
// made, at every step.
LongGameResult RunLongGame(const LongGameOptions& options);

}  // namespace soak
