// The start-up of the real window (sdl_startup.cpp): opens the window, runs the program in it
// and closes it.
#pragma once

namespace screen {

// Opens a window with this title showing the screen, installs it as the backend, runs the
// program on the calling thread and closes everything when the program ends: through $PsEND,
// by returning, or because the window was closed. Gives the exit status: 0 for a normal end or a
// closed window, 1 when no window could be opened (with one line on stderr saying why).
int RunInWindow(const char* title, void (*program)());

}  // namespace screen
