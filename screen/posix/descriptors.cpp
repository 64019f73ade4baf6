// How many file descriptors are left to open a window with.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "screen/system.h"

namespace screen {

// Finds room by trying: it holds up to the needed number of descriptors open at once, closes them
// all, and succeeds only if each open did; the process's limit is read just to word the failure
// message.
bool DescriptorsLeft(int needed) {
  int opened[kWindowDescriptors];
  int count = 0;
  // Keeps the count within the array; a larger request is answered for kWindowDescriptors.
  needed = std::min(needed, kWindowDescriptors);
  while (count < needed) {
    opened[count] = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (opened[count] < 0) break;
    ++count;
  }
  for (int i = 0; i < count; ++i)
    close(opened[i]);
  return count == needed;
}

std::string TooFewDescriptors() {
  rlimit limit{};
  std::string most;
  // Where the limit cannot be read or is infinite, the message names no number.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    most = ": at most " + std::to_string(limit.rlim_cur) + " may be open (ulimit -n)";
  return "too few file descriptors left" + most;
}

}  // namespace screen
