// The end watch on a POSIX system (screen/system.h): SIGTERM and SIGINT, a semaphore the
// watch's thread sleeps on, and before the thread a timer's signal that keeps the deadline.
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "screen/system.h"
#include "screen/units/file_journal_store.h"

namespace screen {
namespace {

// What the signal handlers touch: one watch at a time.
sem_t g_wake;
std::atomic<bool> g_signalled{false};

// While the watch has no thread, the alarm ends the process at the deadline: with this status,
// after saying this (nothing when null).
constexpr int kAlarmSignal = SIGALRM;
timer_t g_alarm;
bool g_alarm_made = false;
std::atomic<bool> g_threadless{false};
std::atomic<bool> g_ending{false};  // the program ends: its own status stands
std::atomic<int> g_alarm_status{0};
std::atomic<const char*> g_alarm_says{nullptr};
std::atomic<std::size_t> g_alarm_says_size{0};

timespec ToTimespec(std::chrono::nanoseconds since) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec at{};
  at.tv_sec = static_cast<time_t>(seconds.count());
  at.tv_nsec = static_cast<long>((since - seconds).count());
  return at;
}

std::chrono::nanoseconds FromTimespec(const timespec& at) {
  return std::chrono::seconds(at.tv_sec) + std::chrono::nanoseconds(at.tv_nsec);
}

void OnAlarm(int) {
  const char* says = g_alarm_says.load();
  if (says != nullptr) SayOnStderrInSignal(says, g_alarm_says_size.load());
  _exit(g_alarm_status.load());
}

void OnSignal(int) {
  const int saved_errno = errno;
  g_signalled.store(true);
  sem_post(&g_wake);
  if (g_threadless.load()) {
    // Asked to end while the window opens: as a closed window ends, with status 0, unless the
    // program already ends; within the grace at the latest.
    if (!g_ending.load()) {
      g_alarm_says.store(nullptr);
      g_alarm_status.store(0);
    }
    itimerspec left{};
    timer_gettime(g_alarm, &left);
    const auto grace = std::chrono::nanoseconds(EndWatch::kEndGrace);
    const auto remaining = FromTimespec(left.it_value);
    if (remaining == std::chrono::nanoseconds::zero() || remaining > grace) {
      itimerspec at{};
      at.it_value = ToTimespec(grace);
      timer_settime(g_alarm, 0, &at, nullptr);
    }
  }
  errno = saved_errno;
}

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void WithoutEndSignals(const std::function<void()>& start) {
  const sigset_t block = EndSignals();
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &block, &old);
  start();
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool EndWatch::Start(std::string& error) {
  if (sem_init(&g_wake, 0, 0) != 0) {
    error = std::strerror(errno);
    return false;
  }
  sigevent alarm{};
  alarm.sigev_notify = SIGEV_SIGNAL;
  alarm.sigev_signo = kAlarmSignal;
  if (timer_create(CLOCK_MONOTONIC, &alarm, &g_alarm) != 0) {
    error = std::strerror(errno);
    return false;
  }
  g_alarm_made = true;
  struct sigaction on_alarm {};
  on_alarm.sa_handler = OnAlarm;
  sigfillset(&on_alarm.sa_mask);
  sigaction(kAlarmSignal, &on_alarm, nullptr);
  g_signalled.store(false);
  g_ending.store(false);
  g_threadless.store(true);
  for (int signal : {SIGTERM, SIGINT}) {
    // A signal the program was started ignoring (SIGINT in a script's background job) stays
    // ignored.
    struct sigaction was {};
    sigaction(signal, nullptr, &was);
    if (was.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    // The window's opening goes on after the handler, its waits for the display too.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaction(signal, &action, nullptr);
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

bool EndWatch::Running(std::function<void()> ask_end, std::string& error) {
  // From here on the signals are the thread's (it starts with them held and lets its own two
  // in); a deadline the alarm held passes to it.
  sigset_t held = EndSignals(), was;
  sigaddset(&held, kAlarmSignal);
  pthread_sigmask(SIG_BLOCK, &held, &was);
  std::lock_guard lock(mutex_);
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error& failure) {
    // No room for the thread's stack: the alarm goes on keeping the deadline.
    pthread_sigmask(SIG_SETMASK, &was, nullptr);
    error = std::string("out of memory (") + failure.code().message() + ")";
    return false;
  }
  itimerspec off{}, left{};
  timer_settime(g_alarm, 0, &off, &left);
  g_threadless.store(false);
  ask_end_ = std::move(ask_end);
  // The display answered; a signal that came meanwhile is acted on now, in its time.
  if (g_signalled.exchange(false) || signalled_) {
    signalled_ = true;
    status_ = 0;
    Set(Phase::kRunning, Clock::now() + FromTimespec(left.it_value));
  } else {
    Set(Phase::kRunning, Clock::time_point::max());
  }
  AskIfRunning();
  return true;
}

void EndWatch::Changed() {
  if (g_threadless.load()) ArmAlarm();
  sem_post(&g_wake);
}

void EndWatch::Stopped() {
  g_threadless.store(false);
  if (g_alarm_made) timer_delete(g_alarm);
  g_alarm_made = false;
}

void EndWatch::ArmAlarm() {
  // The handler changes what the alarm does: not while it is set here.
  sigset_t held = EndSignals(), was;
  sigaddset(&held, kAlarmSignal);
  pthread_sigmask(SIG_BLOCK, &held, &was);
  if (TakeSignal()) Signalled();  // asks nothing: the program does not run yet
  const bool says = phase_ == Phase::kConnecting && !signalled_;
  g_ending.store(phase_ == Phase::kEnding);
  g_alarm_status.store(says ? 1 : status_);
  g_alarm_says_size.store(connect_message_.size());
  g_alarm_says.store(says ? connect_message_.c_str() : nullptr);
  itimerspec at{};
  if (phase_ != Phase::kEnded && deadline_ != Clock::time_point::max()) {
    // Absolute on the steady clock (CLOCK_MONOTONIC); one already past is due at once.
    at.it_value = ToTimespec(std::max(deadline_.time_since_epoch(), Clock::duration(1)));
  }
  timer_settime(g_alarm, TIMER_ABSTIME, &at, nullptr);
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
}

bool EndWatch::TakeSignal() {
  return g_signalled.exchange(false);
}

void EndWatch::WatchStarts() {
  pthread_setname_np(pthread_self(), kThreadName);
  const sigset_t ends = EndSignals();
  pthread_sigmask(SIG_UNBLOCK, &ends, nullptr);
}

// On the semaphore, until the deadline of the steady clock (which is CLOCK_MONOTONIC).
void EndWatch::SleepUntil(Clock::time_point deadline) {
  if (deadline == Clock::time_point::max()) {
    sem_wait(&g_wake);
    return;
  }
  const timespec at = ToTimespec(deadline.time_since_epoch());
  sem_clockwait(&g_wake, CLOCK_MONOTONIC, &at);
}

void EndWatch::EndLate(int status) {
  WaitForKeptWriting();
  _exit(status);
}

}  // namespace screen
