// While the runtime brings a kept game back to where it was left, the program runs unseen:
// nothing is shown, heard or paced, and a busy pause need not be counted out.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace screen {

// True while a kept game is played back at the start.
inline bool g_unseen = false;

// The start of a busy pause of this many statements, counted by the caller from what this
// gives: 0 while the program is seen; while unseen, the whole count, whose statements are put
// on the statement clock at once, so that the clock reads as if they had been counted.
inline std::int32_t UnseenPause(std::int32_t statements) {
  if (!g_unseen) return 0;
  g_statements += static_cast<std::uint64_t>(statements);
  return statements;
}

}  // namespace screen
