/*
 * Reads the short name glibc keeps from the program's start.
 */
#include <cerrno>

#include "screen/system.h"

namespace screen {

const char* ProgramName() {
  return program_invocation_short_name;
}

}  // namespace screen
