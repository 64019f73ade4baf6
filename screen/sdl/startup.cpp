// The start-up of the real window: opens it, runs the program in it and closes it, never
// waiting on a display or a sound device past its time.
#include "screen/startup.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "screen/backend.h"
#include "screen/screen.h"
#include "screen/sdl/backend.h"
#include "screen/system.h"
#include "screen/units/file_journal_store.h"
#include "screen/units/keeper.h"
#include "screen/x11/running_window.h"

namespace screen {
namespace {

// The display the window is opened on, as a message names it.
std::string DisplayName() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return name;
  }
  return "(none)";
}

void SayCannotOpen(const std::string& why) {
  // DEPARTURE: without a display the program says so in one line and ends with status 1.
  std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), why.c_str());
}

}  // namespace

int RunOnScreen(const char* title, void (*program)(), const StartSettings& settings,
                WindowAtEnd* at_end) {
  if (InstalledBackend() != nullptr) {
    SayCannotOpen("another window or test session is live");
    return 1;
  }
  // SIGTERM, SIGINT, a display that does not answer and a teardown that hangs all end the
  // process in their time.
  EndWatch watch;
  std::string error;
  if (!watch.Start(error)) {
    SayCannotOpen(error);
    return 1;
  }
  watch.Connecting(DisplayName());
  // DEPARTURE: a second start, while a game keeps its game in the same folder, brings that
  // game's window to the front and ends; where no window manager can do that, it opens a window
  // of its own whose title says that its game is not kept.
  long holder = 0;
  const bool second = settings.keep && KeptElsewhere(settings.keep_folder, holder);
  if (second && RaiseRunningWindow(settings.window_class, holder) == Raised::kRaised) {
    std::fprintf(stderr, "%s: the game is running already; its window is brought to the front\n",
                 ProgramName());
    watch.Ending(0);
    return 0;
  }
  int status = 0;
  // The kept game outlives the window: at an orderly end on a slow disk the window goes at
  // once, and the process ends when the last prompt shown is on the disk.
  std::unique_ptr<JournalStore> kept;
  {
    // The window shows the one screen model the operations draw on.
    SdlBackend window(TheModel());
    bool open = false;
    try {
      open = window.Open(title, settings, error);
    } catch (const std::bad_alloc&) {
      error = "out of memory";
    }
    if (!open) {
      SayCannotOpen(error);
      watch.Ending(1);
      return 1;
    }
    if (!watch.Running([&window] { window.AskToEnd(); }, error)) {
      SayCannotOpen(error);
      watch.Ending(1);
      return 1;
    }
    if (settings.keep) {
      kept = OpenJournalStore(settings.keep_folder, ProgramName());
      if (!kept->keeping()) window.SetNotKept();
      status =
          RunKept(window, program, ProgramName(), *kept, {settings.keep_rules, settings.fresh});
    } else {
      status = RunProgram(window, program, ProgramName());
    }
    watch.Ending(status);
    if (at_end != nullptr) *at_end = window.AtEnd();
    if (!window.StopSound()) {
      // The sound device hangs, and closing the window would wait for it as well: ending never
      // waits on sound. The process ends here; the window goes with its connection to the
      // display. Only stdout is flushed: a driver's own file may be held by its thread for ever.
      WaitForKeptWriting();
      std::fflush(stdout);
      std::_Exit(status);
    }
  }
  kept.reset();  // waits until everything given is on the disk
  watch.Ended();
  return status;
}

}  // namespace screen
