// The end watch on Windows (screen/system.h): the console's control events (Ctrl+C,
// Ctrl+Break, the console closed, the session's end) take the place of SIGTERM and SIGINT.
// They end the program as a closed window does, with status 0, and the process ends itself
// when the program's own ending does not finish within the grace. A Windows display always
// answers: the opening has no deadline.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>

#include "screen/system.h"
#include "screen/units/file_journal_store.h"

namespace screen {
namespace {

HANDLE g_wake = nullptr;   // something for the watch's thread to see to
HANDLE g_ended = nullptr;  // the program's ending is done
std::atomic<bool> g_signalled{false};
std::atomic<bool> g_threadless{true};

// On a thread the system starts for the event. For the console's close and the session's end
// the system ends the process once this returns: it waits for the program's own ending first.
BOOL WINAPI OnControl(DWORD event) {
  g_signalled.store(true);
  // Asked to end while the window opens: nothing to keep yet; as a closed window ends. Ended at
  // once: the opening thread may hold what an orderly exit would wait for.
  if (g_threadless.load()) {
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
  }
  SetEvent(g_wake);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(g_ended, static_cast<DWORD>(4 * EndWatch::kEndGrace.count()));
  return TRUE;
}

}  // namespace

bool EndWatch::Start(std::string& error) {
  if (g_wake == nullptr) g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (g_ended == nullptr) g_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_wake == nullptr || g_ended == nullptr) {
    error = "cannot watch the console (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  ResetEvent(g_ended);
  g_signalled.store(false);
  g_threadless.store(true);
  SetConsoleCtrlHandler(OnControl, TRUE);
  return true;
}

void EndWatch::Connecting(const std::string&) {
  std::lock_guard lock(mutex_);
  phase_ = Phase::kConnecting;
}

bool EndWatch::Running(std::function<void()> ask_end, std::string& error) {
  std::lock_guard lock(mutex_);
  try {
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error& failure) {
    error = std::string("out of memory (") + failure.code().message() + ")";
    return false;
  }
  ask_end_ = std::move(ask_end);
  phase_ = Phase::kRunning;
  g_threadless.store(false);
  SetEvent(g_wake);
  return true;
}

void EndWatch::Changed() {
  if (g_wake != nullptr) SetEvent(g_wake);
}

void EndWatch::Stopped() {
  if (g_ended != nullptr) SetEvent(g_ended);
}

bool EndWatch::TakeSignal() {
  return g_signalled.exchange(false);
}

void EndWatch::WatchStarts() {}

void EndWatch::SleepUntil(Clock::time_point deadline) {
  DWORD wait = INFINITE;
  if (deadline != Clock::time_point::max()) {
    const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
    wait =
        static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1);
  }
  WaitForSingleObject(g_wake, wait);
}

void EndWatch::EndLate(int status) {
  WaitForKeptWriting();
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  ExitProcess(static_cast<UINT>(status));  // not reached: TerminateProcess does not return
}

}  // namespace screen
