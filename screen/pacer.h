// The pacing of the program's statement clock against real time: a program that runs ahead
// waits until real time has caught up, so that every statement takes the same time on any
// machine. Free of any platform: the clock and the wait are given to it.
#pragma once

#include <cstdint>
#include <functional>

namespace screen {

class Pacer {
 public:
  // Real time in seconds, from any origin, never going back.
  using Now = std::function<double()>;
  // Waits up to the given seconds for window events and handles those that came; may return
  // sooner (an event came) and may throw (the window was closed).
  using Wait = std::function<void(double seconds)>;

  // DEPARTURE: a program running late by more than this gives up catching up, so a slow start
  // never shortens a later pause.
  static constexpr double kMaxDebt = 0.1;

  Pacer(Now now, Wait wait);

  // The program's clock starts afresh from now, at this statement: nothing it did before is
  // owed.
  void Rebase(std::uint64_t statements);

  // How far the program's clock at this statement is ahead of real time, in seconds (negative
  // when it is late).
  double Ahead(std::uint64_t statements) const;

  // A regular service: a program late by more than kMaxDebt is forgiven its debt, one ahead
  // waits until real time catches up or `cut` says to stop. Gives the time it ends.
  double Service(std::uint64_t statements, const std::function<bool()>& cut);

  // Waits until real time catches up with the program or `cut` says to stop. Gives the time it
  // ends.
  double CatchUp(std::uint64_t statements, const std::function<bool()>& cut);

  double now() const { return now_(); }

 private:
  Now now_;
  Wait wait_;
  double base_time_ = 0;
  std::uint64_t base_statements_ = 0;
};

}  // namespace screen
