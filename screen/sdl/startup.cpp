// The start-up of the real window: opens it, runs the program in it and closes it.
#include "screen/startup.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "screen/backend.h"
#include "screen/screen.h"
#include "screen/sdl/backend.h"
#include "screen/sdl/program_name.h"

namespace screen {

int RunInWindow(const char* title, void (*program)(), const StartSettings& settings) {
  if (InstalledBackend() != nullptr) {
    std::fprintf(stderr, "%s: cannot open a window: another window or test session is live\n",
                 ProgramName());
    return 1;
  }
  Model& model = TheModel();
  SdlBackend window(model);
  std::string error;
  if (!window.Open(title, settings, error)) {
    // DEPARTURE: without a display the program says so in one line and ends with status 1.
    std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), error.c_str());
    return 1;
  }
  const int status = RunProgram(window, program, ProgramName());
  if (!window.StopSound()) {
    // The sound device hangs, and closing the window would wait for it as well: ending never
    // waits on sound. The process ends here; the window goes with its connection to the display.
    // Only stdout is flushed: a driver's own file may be held by its thread for ever.
    std::fflush(stdout);
    _exit(status);
  }
  return status;
}

}  // namespace screen
