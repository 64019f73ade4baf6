#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "screen/system.h"

namespace screen {
namespace {

// Where stderr really goes while a QuietStderr is held (-1 while none is), and what guards it
// against another thread. It is set before descriptor 2 is pointed elsewhere and cleared before
// it is closed, so that a signal handler on the holding thread always finds an open one.
std::mutex g_saved_mutex;
std::atomic<int> g_saved{-1};

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, text, size);
    if (wrote <= 0) return;  // nowhere to say it
    text += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

}  // namespace

QuietStderr::QuietStderr(int into) {
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = into >= 0 ? dup(into) : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) {
    g_saved = saved_;
    dup2(null, STDERR_FILENO);
  }
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  dup2(saved_, STDERR_FILENO);
  g_saved = -1;
  close(saved_);
}

void SayOnStderr(const std::string& text) {
  std::lock_guard lock(g_saved_mutex);
  const int saved = g_saved;
  WriteAll(saved >= 0 ? saved : STDERR_FILENO, text.data(), text.size());
}

void SayOnStderrInSignal(const char* text, std::size_t size) {
  const int saved = g_saved;
  WriteAll(saved >= 0 ? saved : STDERR_FILENO, text, size);
}

std::string FirstLineOnStderr(const std::function<void()>& run) {
  const int said = memfd_create("said-on-stderr", MFD_CLOEXEC);
  {
    QuietStderr quiet(said);
    run();
  }
  std::string line;
  if (said >= 0) {
    char text[512];
    const ssize_t got = pread(said, text, sizeof text - 1, 0);
    close(said);
    if (got > 0) line.assign(text, static_cast<std::size_t>(got));
    line = line.substr(0, line.find('\n'));
  }
  return line;
}

}  // namespace screen
