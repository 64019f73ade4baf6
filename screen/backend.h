// The narrow interface between the runtime's operations and what presents the screen and
// delivers keys: a real window, or the scripted test backend.
#pragma once

#include <cstdint>
#include <string>

#include "screen/model.h"
#include "screen/poll_loop.h"

namespace screen {

class Backend {
 public:
  virtual ~Backend() = default;

  // The statement clock reached g_service_due: handle pending window events, present a changed
  // screen, pace busy loops, and set the next g_service_due.
  virtual void Service() = 0;

  // Presents the screen, then waits until a key is there and takes it. May throw ProgramEnd.
  virtual std::string ReadKey() = 0;

  // Takes a waiting key, or gives the empty text at once.
  virtual std::string PollKey() = 0;

  // Queues one beep and returns at once.
  virtual void Beep() = 0;

  // The program starts on this backend now, at statement 0 of a fresh screen.
  virtual void Begin() {}
};

// How a backend with no player (the null backend, the test session) tells a program that waits
// for a key by polling from one that polls between other work: a long run of empty polls of one
// loop that only polls (SamePollLoop).
class IdlePolls {
 public:
  // Empty polls in a row, of one loop that only polls, that make a program waiting for a key.
  static constexpr int kPolls = 100000;

  // An empty poll at this statement; true when it completes such a run, and the count starts
  // afresh.
  bool Empty(std::uint64_t statements) {
    const bool tight = SamePollLoop(last_, statements);
    last_ = statements;
    polls_ = tight ? polls_ + 1 : 0;
    if (polls_ < kPolls) return false;
    polls_ = 0;
    return true;
  }
  // A key was taken: no run.
  void KeyTaken() { polls_ = 0; }

 private:
  int polls_ = 0;
  std::uint64_t last_ = 0;
};

// The one screen model every operation draws on.
Model& TheModel();

// Makes a backend the one the operations use, on a fresh start: a blank screen model, the
// statement clock at 0, the whole drawing area, and the backend told to begin. nullptr gives the
// operations back to the null backend, under which a program that waits for a key ends (throws
// ProgramEnd). Installing a backend while another is live is refused: throws std::logic_error, and
// the live one goes on.
void InstallBackend(Backend* backend);
// The backend installed, or nullptr while only the null backend is.
Backend* InstalledBackend();

// The start-up of every platform: installs the backend, runs the program on it until it ends and
// gives the operations back to the null backend. Gives the program's exit status: its $PsEND's,
// 0 when it returns, 1 when it fails (told in one line on stderr, after "who: " when who is
// given). Throws std::logic_error, as InstallBackend, while another backend is live.
int RunProgram(Backend& backend, void (*program)(), const char* who);

}  // namespace screen
