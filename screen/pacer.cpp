/*
 * Measures the program's lead as statement time minus real time, both counted from one shared
 * base, and waits it out.
 */
#include "screen/pacer.h"

#include <utility>

#include "screen/clock_rate.h"

namespace screen {

Pacer::Pacer(Now now, Wait wait) : now_(std::move(now)), wait_(std::move(wait)) {
  base_time_ = now_();
}

void Pacer::Rebase(std::uint64_t statements) {
  base_time_ = now_();
  base_statements_ = statements;
}

double Pacer::Ahead(std::uint64_t statements) const {
  // The difference is unsigned: a count below the base would wrap to a huge lead.
  const double program = static_cast<double>(statements - base_statements_) * kStatementSeconds;
  return program - (now_() - base_time_);
}

double Pacer::Service(std::uint64_t statements, const std::function<bool()>& cut) {
  const double ahead = Ahead(statements);
  if (ahead < -kMaxDebt) {
    Rebase(statements);
    return base_time_;
  }
  if (ahead > 0) return CatchUp(statements, cut);
  return now_();
}

double Pacer::CatchUp(std::uint64_t statements, const std::function<bool()>& cut) {
  // The lead is measured again after each wait, which may return early; an empty cut never stops
  // the loop.
  for (double ahead = Ahead(statements); ahead > 0 && !(cut && cut()); ahead = Ahead(statements))
    wait_(ahead);
  return now_();
}

}  // namespace screen
