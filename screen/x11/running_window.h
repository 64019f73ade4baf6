// A second start of the game brings the first one's window to the front instead of opening a
// window of its own, whose game could not be kept: the X server's window manager is asked to
// activate the running game's window, found by its class and its process.
#pragma once

#include <string>

namespace screen {

enum class Raised {
  kRaised,           // the running game's window was asked to the front
  kNoWindowManager,  // no window manager that activates windows, or no X display
  kNotFound,         // no window of the class and the process on this display
};

// Asks the window manager of the display in DISPLAY to bring the top-level window of this class
// (WM_CLASS) and process (_NET_WM_PID; 0: any) to the front.
Raised RaiseRunningWindow(const std::string& window_class, long pid);

}  // namespace screen
