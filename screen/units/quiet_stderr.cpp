// Stderr quieting (screen/system.h), the same on every system: descriptor 2 pointed elsewhere
// while a QuietStderr is held, and where it really goes kept for what the program must say.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "screen/system.h"
#include "screen/units/descriptor.h"

namespace screen {
namespace {

// Where stderr really goes while a QuietStderr is held (-1 while none is), and what guards it
// against another thread. It is set before descriptor 2 is pointed elsewhere and cleared before
// it is closed, so that a signal handler on the holding thread always finds an open one.
std::mutex g_saved_mutex;
std::atomic<int> g_saved{-1};

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const long wrote = descriptor::Write(fd, text, size);
    if (wrote <= 0) return;  // nowhere to say it
    text += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

int Said() {
  const int saved = g_saved;
  return saved >= 0 ? saved : descriptor::kStderr;
}

}  // namespace

QuietStderr::QuietStderr(int into) {
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  saved_ = descriptor::Copy(descriptor::kStderr);
  const int sink = into >= 0 ? descriptor::Copy(into) : descriptor::Nowhere();
  if (saved_ >= 0 && sink >= 0) {
    g_saved = saved_;
    descriptor::PointAt(sink, descriptor::kStderr);
  }
  if (sink >= 0) descriptor::Close(sink);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  std::lock_guard lock(g_saved_mutex);
  descriptor::PointAt(saved_, descriptor::kStderr);
  g_saved = -1;
  descriptor::Close(saved_);
}

void SayOnStderr(const std::string& text) {
  std::lock_guard lock(g_saved_mutex);
  WriteAll(Said(), text.data(), text.size());
}

void SayOnStderrInSignal(const char* text, std::size_t size) {
  WriteAll(Said(), text, size);
}

std::string FirstLineOnStderr(const std::function<void()>& run) {
  const int said = descriptor::Scratch();
  {
    QuietStderr quiet(said);
    run();
  }
  std::string line;
  if (said >= 0) {
    char text[512];
    const long got = descriptor::ReadFromStart(said, text, sizeof text - 1);
    descriptor::Close(said);
    if (got > 0) line.assign(text, static_cast<std::size_t>(got));
    line = line.substr(0, line.find('\n'));
  }
  return line;
}

}  // namespace screen
