/*
 * Ends the program with status 0 where waiting for a key could never finish.
 */
#include "screen/null_backend.h"

#include <limits>

#include "screen/screen.h"

namespace screen {

void NullBackend::Service() {
  // A later drawing can still pull this forward with std::min.
  g_service_due = std::numeric_limits<std::uint64_t>::max();
}

std::string NullBackend::ReadKey() {
  throw ProgramEnd{0};
}

std::string NullBackend::PollKey() {
  if (idle_.Empty(g_statements)) throw ProgramEnd{0};
  return std::string();
}

}  // namespace screen
