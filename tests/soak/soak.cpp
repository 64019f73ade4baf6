/*
 * Feeds keys to a Driver and reports the first check text that comes back non-empty. In random
 * play, Keys chooses what to type from where the driver waits and how many moves IDS counts, and
 * RunSoak types it until the key or time budget is spent. The long game makes legal moves on a
 * Position of its own and compares the program's log with the moves it typed. The log and its
 * count live in the globals IDO and IDS, so their values mean something only after the driver has
 * typed the keys before them.
 */
#include "tests/soak/soak.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

#include "game/state.h"

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keys that are no digit, no space and no return: letters, signs, control characters, a
// character of every UTF-8 length, and a malformed byte.
const std::vector<std::string>& OtherKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (char c = 'a'; c <= 'z'; ++c)
      k.emplace_back(1, c);
    for (char c = 'A'; c <= 'Z'; ++c)
      k.emplace_back(1, c);
    for (const char* s : {"+", "-", ".", "/", ":", "?", "!", "\\", "\"", "~"})
      k.emplace_back(s);
    // Built from a count and a character, so the zero byte becomes a one-byte key; as a C string
    // it would be empty.
    for (int c = 0; c < 32; ++c)
      if (c != '\r') k.emplace_back(1, static_cast<char>(c));
    k.emplace_back("\x7f");
    for (const char* s : {"あ", "円", "ｱ", "．", "　", "€", "😀", "\xff"})
      k.emplace_back(s);
    return k;
  }();
  return keys;
}

class Keys {
 public:
  explicit Keys(std::uint64_t seed) : rng_(seed) {}

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  // From 0 to n - 1; n must be above 0, as it is the divisor.
  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

  // A digit, typed now and then as its full-width form.
  std::string Digit(int d) {
    // A full-width digit takes three bytes in UTF-8, so digit d starts at byte 3 * d: 4 is bytes
    // 12 to 14.
    if (Chance(0.15)) return std::string("０１２３４５６７８９").substr(3 * d, 3);
    return std::string(1, static_cast<char>('0' + d));
  }
  std::string Other() { return OtherKeys()[Below(static_cast<int>(OtherKeys().size()))]; }
  // Any key at all.
  std::string Any() {
    // Ten of the fourteen picks are digits, one is a space, one a return, and the last two draw
    // from OtherKeys.
    const int pick = Below(14);
    if (pick < 10) return Digit(pick);
    if (pick == 10) return " ";
    if (pick == 11) return "\r";
    return Other();
  }

  // The keys a replay may poll: mostly keys without effect, now and then a space or a return.
  std::string ReplayTail(int steps) {
    std::string tail;
    // From no key to steps + 2 keys: for a log of 3 moves, 0 to 5.
    const int length = Below(steps + 3);
    for (int i = 0; i < length; ++i) {
      const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
      tail += r < 0.1 ? "\r" : r < 0.22 ? " " : Chance(0.5) ? Other() : Digit(Below(10));
    }
    return tail;
  }

  // May return several keys at once: a replay's 5 comes with its tail, because the replay polls
  // keys while it runs. Every place except the source prompt returns inside the switch.
  std::string Next(const Driver& d, const SoakOptions& o) {
    const int ids = N(IDS);
    switch (d.where()) {
      case Where::kEnded:
      case Where::kCountPrompt:
        // Two disks a set half of the time: small games get solved now and then.
        if (Chance(0.75)) return Digit(Chance(0.5) ? 2 : 2 + Below(4));
        return Any();
      case Where::kReplayPause:
        return Chance(0.4) ? " " : Any();
      case Where::kDestinationPrompt:
        if (Chance(0.75)) return Digit(1 + Below(3));
        return Chance(0.3) ? Digit(0) : Any();
      case Where::kSourcePrompt:
        break;
    }
    if (ids >= 1 && ids <= o.replay_limit && Chance(o.replay_chance))
      return Digit(5) + ReplayTail(ids);
    // Undo more often as the log grows, so that logs stay short and replays stay cheap.
    if (ids > 0 && Chance(ids > 3 * o.replay_limit ? 0.35 : 0.1)) return Digit(6);
    // One draw against rising bounds, so their order matters: 9 gets 0.3 %, 8 gets 0.5 %, 7 gets
    // 1.2 %, any key 10 %, 0 or 4 together 3 %, and a pole the remaining 85 %.
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.003) return Digit(9);
    if (r < 0.008) return Digit(8);
    if (r < 0.02) return Digit(7);
    if (r < 0.12) {
      std::string key = Any();
      // With moves in the log, a lone 5 would start a replay outside the replay limit and without
      // its tail, so it is drawn again. On an empty log it may pass.
      while (ids >= 1 && key.size() <= 3 && (key == "5" || key == "５"))
        key = Any();
      return key;  // a replay comes only with keys for its polls, below
    }
    if (r < 0.15) return Digit(Chance(0.5) ? 0 : 4);
    return Digit(1 + Below(3));
  }

 private:
  std::mt19937_64 rng_;
};

// Resident memory from Linux's /proc, in kB; 0 where that file or its line does not exist.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

}  // namespace

SoakResult RunSoak(const SoakOptions& o) {
  SoakResult result;
  Keys keys(o.seed);
  Driver driver(o.replay_limit);
  const Clock::time_point start = Clock::now();
  for (std::uint64_t n = 0;; ++n) {
    // A time budget replaces the key budget and reads the clock only at every 64th call. The key
    // budget counts keys, not calls, so a replay with its tail can overshoot it.
    if (o.seconds > 0 ? (n % 64 == 0 && Since(start) >= o.seconds) : driver.counts().keys >= o.keys)
      break;
    if (std::string why = driver.Type(keys.Next(driver, o)); !why.empty()) {
      result.failure = why;
      result.script = driver.script();
      break;
    }
  }
  result.counts = driver.counts();
  result.seconds = Since(start);
  return result;
}

std::string KeysFromBytes(const std::uint8_t* data, std::size_t size) {
  static const char* const kHigh[16] = {"０", "１", "２", "３", "４", "５", "６", "７",
                                        "８", "９", "あ", "　", "ｱ",  "€",  "😀",  "\xff"};
  std::string keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80) {
      keys += static_cast<char>(data[i]);
    } else {
      // The low four bits pick the entry, so the index stays within 0 to 15: 0x83 and 0x93 both
      // give the full-width 3.
      keys += kHigh[data[i] & 15];
    }
  }
  return keys;
}

std::string Quoted(const std::string& keys) {
  std::string out = "\"";
  // Unsigned, so that the byte 0xff compares equal to 0xff below; as a signed char it would be -1.
  for (unsigned char c : keys) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f || c == 0xff) {
      char hex[8];
      // A hex escape swallows every hex digit after it: \x1b followed by the key a would read as
      // \x1ba.
      std::snprintf(hex, sizeof hex, "\\x%02x\"\"", c);  // "" ends the escape
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

LongGameResult RunLongGame(const LongGameOptions& o) {
  LongGameResult result;
  std::mt19937_64 rng(o.seed);
  Driver driver;
  // After the first failure nothing more is typed, so the first text is the one reported.
  auto type = [&](const std::string& keys) {
    if (result.failure.empty()) result.failure = driver.Type(keys);
    return result.failure.empty();
  };
  // Random legal moves, found on a position of our own that follows the game's.
  Position p = puzzle::Dealt(o.disks);
  std::vector<Move> made;
  auto play = [&](int moves) {
    for (int m = 0; m < moves; ++m) {
      for (;;) {
        const int from = 1 + static_cast<int>(rng() % 3), to = 1 + static_cast<int>(rng() % 3);
        if (!puzzle::Allowed(p, from, to)) continue;
        // The top disk must be read before Apply takes it off the pole.
        made.push_back({from, to, p[from].back()});
        puzzle::Apply(p, from, to);
        if (!type(std::string(1, '0' + from) + std::string(1, '0' + to))) return;
        break;
      }
    }
  };
  auto log_exact = [&] {
    if (result.failure.empty() && puzzle::Log() != made)
      result.failure = "the log does not hold exactly the moves made";
    return result.failure.empty();
  };

  if (!type(std::string(1, '0' + o.disks))) return result;
  const long rss_before = ResidentKb();
  Clock::time_point start = Clock::now();
  play(o.moves);
  result.seconds_moves = Since(start);
  // Includes the growth of `made`, which gains an entry with each move.
  result.rss_growth_kb = ResidentKb() - rss_before;
  if (!log_exact()) return result;
  // Capacity rather than size, so spare rows count too.
  result.log_bytes = IDO.capacity() * sizeof(IDO[0]);
  result.bytes_per_move = o.moves > 0 ? static_cast<double>(result.log_bytes) / o.moves : 0;

  start = Clock::now();
  type(std::string(o.moves, '6'));
  result.seconds_undo = Since(start);
  // The second game starts from the deal, so the expected log and our own position must both start
  // over before play() runs again.
  made.clear();
  p = puzzle::Dealt(o.disks);
  if (!result.failure.empty()) return result;
  if (N(IDS) != 0 || puzzle::Current() != p) {
    result.failure = "a full undo does not lead back to the deal";
    return result;
  }

  play(o.replay_moves);
  if (!log_exact() || o.replay_moves == 0) return result;
  start = Clock::now();
  std::string replay = "5";
  // The replay polls one key a step: for a stop at 17, sixteen x without effect and then the
  // return.
  if (o.replay_stop > 0) replay += std::string(o.replay_stop - 1, 'x') + "\r";
  type(replay);
  result.seconds_replay = Since(start);
  // A stopped replay keeps only the steps before the stop, so the expected log is cut to match; a
  // stop at or past the end leaves it whole.
  if (o.replay_stop > 0 && o.replay_stop < o.replay_moves) made.resize(o.replay_stop);
  log_exact();
  result.counts = driver.counts();
  return result;
}

}  // namespace soak
