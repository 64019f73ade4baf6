// The narrow interface between the runtime's operations and what presents the screen and
// delivers keys: a real window, or the scripted test backend.
#pragma once

#include <string>

#include "screen/model.h"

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
};

// The one screen model every operation draws on.
Model& TheModel();

// Makes a backend the one the operations use; resets the statement clock and the drawing area,
// so each run starts afresh. nullptr gives the operations back to the null backend, under which
// a program that waits for a key ends (throws ProgramEnd). Installing a backend while another
// is live is refused: throws std::logic_error, and the live one goes on.
void InstallBackend(Backend* backend);
// The backend installed, or nullptr while only the null backend is.
Backend* InstalledBackend();

// Runs the program on the installed backend until it ends, and gives its exit status: its
// $PsEND's, 0 when it returns, 1 when it fails (told in one line on stderr, after "who: " when
// who is given).
int RunProgram(void (*program)(), const char* who);

}  // namespace screen
