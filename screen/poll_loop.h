// The one rule for a loop that only polls for a key (the replay's pause after a space: each pass
// a statement and an empty poll), read by everything that must tell one: the pacer, which lets
// such a loop wait for the player; the backends with no player, which end or stop a program
// that waits so; the keeper, which journals the loop as one wait. The replay's one poll a step,
// which comes millions of statements after the last, is no such loop.
#pragma once

#include <cstdint>

namespace screen {

// A poll at most this many statements after the one before goes on the same loop.
inline constexpr std::uint64_t kPollLoopGap = 32;

// Whether a poll at statement `now` goes on the loop of the poll at statement `last`.
constexpr bool SamePollLoop(std::uint64_t last, std::uint64_t now) {
  return now - last <= kPollLoopGap;
}

}  // namespace screen
