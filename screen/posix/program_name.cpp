#include "screen/posix/program_name.h"

#include <cerrno>

namespace screen {

const char* ProgramName() {
  return program_invocation_short_name;
}

}  // namespace screen
