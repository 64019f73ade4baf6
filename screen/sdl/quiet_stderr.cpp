#include "screen/sdl/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace screen {
namespace {

// Where stderr really goes while a QuietStderr is held (-1 while none is), and what guards it.
std::mutex g_saved_mutex;
int g_saved = -1;

}  // namespace

QuietStderr::QuietStderr(int into) {
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = into >= 0 ? dup(into) : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) {
    dup2(null, STDERR_FILENO);
    g_saved = saved_;
  }
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  g_saved = -1;
}

void SayOnStderr(const std::string& text) {
  std::lock_guard lock(g_saved_mutex);
  if (write(g_saved >= 0 ? g_saved : STDERR_FILENO, text.data(), text.size()) < 0) {
    // Nowhere to say it.
  }
}

}  // namespace screen
