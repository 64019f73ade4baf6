#include "screen/sdl/end_watch.h"

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "screen/sdl/program_name.h"

namespace screen {
namespace {

// What the signal handler touches: one watch at a time.
sem_t g_wake;
std::atomic<bool> g_signalled{false};

void OnSignal(int) {
  g_signalled.store(true);
  sem_post(&g_wake);
}

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// Waits for the semaphore until the deadline (of the steady clock, which is CLOCK_MONOTONIC).
void WaitUntil(std::chrono::steady_clock::time_point deadline) {
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    sem_wait(&g_wake);
    return;
  }
  const auto since = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec at{};
  at.tv_sec = static_cast<time_t>(seconds.count());
  at.tv_nsec = static_cast<long>(std::chrono::nanoseconds(since - seconds).count());
  sem_clockwait(&g_wake, CLOCK_MONOTONIC, &at);
}

}  // namespace

EndWatch::~EndWatch() {
  Ended();
}

bool EndWatch::Start(std::string& error) {
  if (sem_init(&g_wake, 0, 0) != 0) {
    error = std::strerror(errno);
    return false;
  }
  message_fd_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (message_fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  const sigset_t ends = EndSignals();
  pthread_sigmask(SIG_BLOCK, &ends, nullptr);
  for (int signal : {SIGTERM, SIGINT}) {
    // A signal the program was started ignoring (SIGINT in a script's background job) stays
    // ignored.
    struct sigaction was {};
    sigaction(signal, nullptr, &was);
    if (was.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error& failure) {
    error = failure.what();
    return false;
  }
  return true;
}

void EndWatch::Connecting(const std::string& display) {
  std::lock_guard lock(mutex_);
  // Made now: at the deadline nothing may wait, not even for memory.
  connect_message_ = std::string(ProgramName()) + ": cannot open a window: the display " + display +
                     " did not answer within " + std::to_string(kConnectTime.count()) + " s\n";
  Set(Phase::kConnecting, Clock::now() + kConnectTime);
}

void EndWatch::Running(std::function<void()> ask_end) {
  std::lock_guard lock(mutex_);
  ask_end_ = std::move(ask_end);
  // The display answered; a signal that came meanwhile is acted on now, in its time.
  Set(Phase::kRunning, signalled_ ? deadline_ : Clock::time_point::max());
  AskIfRunning();
}

void EndWatch::Ending(int status) {
  std::lock_guard ask(ask_mutex_);
  std::lock_guard lock(mutex_);
  if (phase_ == Phase::kEnding || phase_ == Phase::kEnded) return;
  status_ = status;
  Set(Phase::kEnding, std::min(deadline_, Clock::now() + kEndGrace));
}

void EndWatch::Ended() {
  {
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::kEnded) return;
    Set(Phase::kEnded, Clock::time_point::max());
  }
  if (thread_.joinable()) thread_.join();
  if (asker_.joinable()) asker_.join();
  if (message_fd_ >= 0) close(message_fd_);
  message_fd_ = -1;
}

void EndWatch::Set(Phase phase, Clock::time_point deadline) {
  phase_ = phase;
  deadline_ = deadline;
  sem_post(&g_wake);
}

void EndWatch::Signalled() {
  signalled_ = true;
  // Asked to end: as a closed window ends, with status 0, unless the program already ends.
  if (phase_ != Phase::kEnding) status_ = 0;
  deadline_ = std::min(deadline_, Clock::now() + kEndGrace);
  AskIfRunning();
}

void EndWatch::AskIfRunning() {
  if (phase_ != Phase::kRunning || !signalled_ || asking_ || !ask_end_) return;
  asking_ = true;
  asker_ = std::thread([this] {
    std::lock_guard ask(ask_mutex_);
    std::function<void()> ask_end;
    {
      std::lock_guard lock(mutex_);
      if (phase_ != Phase::kRunning) return;
      ask_end = ask_end_;
    }
    ask_end();
  });
}

void EndWatch::Watch() {
  pthread_setname_np(pthread_self(), kThreadName);
  const sigset_t ends = EndSignals();
  pthread_sigmask(SIG_UNBLOCK, &ends, nullptr);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (phase_ == Phase::kEnded) return;
    if (g_signalled.exchange(false)) Signalled();
    if (Clock::now() >= deadline_) {
      if (phase_ == Phase::kConnecting && !signalled_) {
        if (write(message_fd_, connect_message_.data(), connect_message_.size()) < 0) {
          // Nowhere to say it: the status says it.
        }
        _exit(1);
      }
      _exit(status_);
    }
    const Clock::time_point deadline = deadline_;
    lock.unlock();
    WaitUntil(deadline);
    lock.lock();
  }
}

}  // namespace screen
