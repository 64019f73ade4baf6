// The end watch's policy (screen/system.h), the same on every system: what a signal does in
// each phase, the asker, the deadlines and the watch's thread. Each system supplies only how a
// signal comes and how the thread sleeps and wakes (screen/posix/, screen/windows/).
#include <algorithm>

#include "screen/system.h"

namespace screen {

EndWatch::~EndWatch() {
  Ended();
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
  Stopped();
}

void EndWatch::Set(Phase phase, Clock::time_point deadline) {
  phase_ = phase;
  deadline_ = deadline;
  Changed();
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
  WatchStarts();
  std::unique_lock lock(mutex_);
  for (;;) {
    if (phase_ == Phase::kEnded) return;
    if (TakeSignal()) Signalled();
    if (Clock::now() >= deadline_) {
      const int status = status_;
      lock.unlock();
      EndLate(status);
    }
    const Clock::time_point deadline = deadline_;
    lock.unlock();
    SleepUntil(deadline);
    lock.lock();
  }
}

}  // namespace screen
