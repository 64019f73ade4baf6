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

int RunInWindow(const char* title, void (*program)()) {
  SdlBackend window;
  std::string error;
  if (!window.Open(title, error)) {
    // DEPARTURE: without a display the program says so in one line and ends with status 1.
    std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), error.c_str());
    return 1;
  }
  TheModel() = Model();
  TheModel().SetColour(7);
  InstallBackend(&window);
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

// Under LeakSanitizer: what the system's D-Bus library, which SDL uses for the desktop, keeps
// until the process ends is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
// ... and that the suppression served is not worth a table on stderr at every exit.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
