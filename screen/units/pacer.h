// The pacing of the program's statement clock against real time: a program that runs ahead
// waits until real time has caught up, so that every statement takes the same time on any
// machine whatever arrives meanwhile. Free of any platform: the clock, the wait and the key
// buffer's state are given to it.
#pragma once

#include <cstdint>
#include <functional>

#include "screen/poll_loop.h"

namespace screen {

// Real time on the steady clock, in seconds from its origin: the clock of a platform that has
// none of its own.
double SteadySeconds();

class Pacer {
 public:
  // Real time in seconds, from any origin, never going back.
  using Now = std::function<double()>;
  // Waits up to the given seconds for window events and handles those that came; may return
  // sooner (an event came) and may throw (the window was closed).
  using Wait = std::function<void(double seconds)>;
  // Whether a key waits in the key buffer.
  using KeysWaiting = std::function<bool()>;

  // DEPARTURE: a program running late by more than this gives up catching up, so a slow start
  // never shortens a later pause.
  static constexpr double kMaxDebt = 0.1;
  // A loop that only polls (SamePollLoop) run this long, in statements, is a program waiting for
  // a key, not the single poll of a step between two counts.
  static constexpr std::uint64_t kPollingRun = 160;

  // slack: a lead no longer than this is left to a later wait (a wait that ended a little early
  // is not followed by one for the rest), since a wait costs more than it would keep.
  Pacer(Now now, Wait wait, KeysWaiting keys_waiting, double slack = 0);

  // The program's clock starts afresh from now, at this statement: nothing it did before is
  // owed.
  void Rebase(std::uint64_t statements);

  // How far the program's clock at this statement is ahead of real time, in seconds (negative
  // when it is late).
  double Ahead(std::uint64_t statements) const;

  // The program polled for a key at this statement.
  void Polled(std::uint64_t statements);
  // Whether the program, at this statement, is in a loop that polls for a key.
  bool Polling(std::uint64_t statements) const;

  // A regular service: waits until real time catches up with the program. A program that polls
  // for a key stops waiting when one is there, and owes nothing of the wait it left: it was
  // waiting for the player. Any other program waits its whole time whatever arrives, keys
  // included, so its pauses keep their length; the keys wait in the buffer. A program late by
  // more than kMaxDebt is forgiven its debt. Gives the time it ends.
  double Service(std::uint64_t statements);

  // A program ahead by less than this is not kept waiting before a read of a key: it is less
  // than a wait can measure, and a flood of keys at a prompt would otherwise wait once a key.
  static constexpr double kReadSlack = 0.001;

  // Before a read of a key: a program ahead of real time waits until it catches up, keys or no
  // keys, so that what it drew last shows when its clock comes to it (the end of a replay keeps
  // its last pause). Gives the time it ends.
  double CatchUpBeforeRead(std::uint64_t statements);

  double now() const { return now_(); }

  // Whether the wait in progress is one that a key ends; asked by a Wait, which then may run
  // its whole time when not, so that keys the program will not look at yet wake nothing.
  bool KeyEndsWait() const { return key_ends_wait_; }

 private:
  // Waits until real time catches up, or (when asked) until a key is there; gives whether it
  // ended for a key.
  bool CatchUp(std::uint64_t statements, bool until_key);

  Now now_;
  Wait wait_;
  KeysWaiting keys_waiting_;
  double slack_;
  double base_time_ = 0;
  std::uint64_t base_statements_ = 0;
  std::uint64_t last_poll_ = 0;
  std::uint64_t poll_run_start_ = 0;
  bool polled_ = false;
  bool key_ends_wait_ = false;
};

}  // namespace screen
