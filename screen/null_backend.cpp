#include "screen/null_backend.h"

#include <limits>

#include "screen/screen.h"

namespace screen {

void NullBackend::Service() {
  g_service_due = std::numeric_limits<std::uint64_t>::max();
}

std::string NullBackend::ReadKey() {
  throw ProgramEnd{0};
}

std::string NullBackend::PollKey() {
  const bool tight = g_statements - last_poll_ < kTightPoll;
  last_poll_ = g_statements;
  empty_polls_ = tight ? empty_polls_ + 1 : 0;
  if (empty_polls_ >= kIdlePolls) {
    empty_polls_ = 0;
    throw ProgramEnd{0};
  }
  return std::string();
}

}  // namespace screen
