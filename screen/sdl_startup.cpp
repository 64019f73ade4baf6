// The start-up of the real window: opens it, runs the program in it and closes it.
#include <cstdio>
#include <exception>
#include <string>

#include "screen/backend.h"
#include "screen/quiet_stderr.h"
#include "screen/screen.h"
#include "screen/sdl_backend.h"
#include "screen/window.h"

namespace screen {

int RunInWindow(const char* title, void (*program)(), const StartSettings& settings) {
  if (InstalledBackend() != nullptr) {
    std::fprintf(stderr, "%s: cannot open a window: another window or test session is live\n",
                 ProgramName());
    return 1;
  }
  SdlBackend window;
  std::string error;
  if (!window.Open(title, settings, error)) {
    // DEPARTURE: without a display the program says so in one line and ends with status 1.
    std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), error.c_str());
    return 1;
  }
  InstallBackend(&window);
  TheModel() = Model();
  TheModel().SetColour(7);
  window.Rebase();
  int status = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), failure.what());
    status = 1;
  }
  InstallBackend(nullptr);
  return status;
}

}  // namespace screen
