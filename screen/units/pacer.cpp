/*
 * Holds a program to real time by weighing the statements it has run, at kStatementSeconds each,
 * against the clock since a shared base. A lead is slept off through the given wait, while a debt
 * beyond kMaxDebt is forgiven by moving the base. Polls reported in a row decide whether a key may
 * end a wait.
 */
#include "screen/units/pacer.h"

#include <chrono>
#include <utility>

#include "screen/clock_rate.h"

namespace screen {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Pacer::Pacer(Now now, Wait wait, KeysWaiting keys_waiting, double slack)
    : now_(std::move(now)),
      wait_(std::move(wait)),
      keys_waiting_(std::move(keys_waiting)),
      slack_(slack) {
  base_time_ = now_();
}

void Pacer::Rebase(std::uint64_t statements) {
  base_time_ = now_();
  base_statements_ = statements;
}

double Pacer::Ahead(std::uint64_t statements) const {
  const double program = static_cast<double>(statements - base_statements_) * kStatementSeconds;
  return program - (now_() - base_time_);
}

void Pacer::Polled(std::uint64_t statements) {
  if (!polled_ || !SamePollLoop(last_poll_, statements)) poll_run_start_ = statements;
  last_poll_ = statements;
  polled_ = true;
}

bool Pacer::Polling(std::uint64_t statements) const {
  return polled_ && SamePollLoop(last_poll_, statements) &&
         last_poll_ - poll_run_start_ >= kPollingRun;
}

double Pacer::Service(std::uint64_t statements) {
  if (Ahead(statements) < -kMaxDebt) {
    Rebase(statements);
  } else if (Polling(statements)) {
    // A key cut the wait short: the lead left is dropped, or later waits would still make it up.
    if (CatchUp(statements, true)) Rebase(statements);
  } else {
    CatchUp(statements, false);
  }
  return now_();
}

double Pacer::CatchUpBeforeRead(std::uint64_t statements) {
  if (Ahead(statements) > kReadSlack) CatchUp(statements, false);
  return now_();
}

bool Pacer::CatchUp(std::uint64_t statements, bool until_key) {
  key_ends_wait_ = until_key;
  // A wait may return early, at an event, so the lead is measured again each round.
  for (double ahead = Ahead(statements); ahead > slack_; ahead = Ahead(statements)) {
    if (until_key && keys_waiting_()) return true;
    wait_(ahead);
  }
  return false;
}

}  // namespace screen
