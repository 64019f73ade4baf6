// What the window asks of the desktop where it is an X server's, which SDL does not tell or does
// not do. Where there is no X (another system, or a build without X11) each is the null form:
// nothing is known and nothing done.
#pragma once

#include "screen/units/window_start.h"

struct SDL_Window;

namespace screen {

// The X server's own monitors (RandR's, which a desktop may split or join as it likes: SDL sees
// only the outputs), their usable areas what the window manager's work area leaves of them, and
// the pointer; false when it has none to tell (no RandR 1.5, no X server).
bool QueryX11Desktop(Desktop& desktop);

// X11's legacy WM_NAME, which SDL fills with raw UTF-8 in a Latin-1 STRING: made a STRING where
// the title is Latin-1, else COMPOUND_TEXT, which older tools read; the program's name where
// neither can hold it; and _NET_WM_NAME, the UTF-8 title, which SDL writes only when the window
// is made. Nothing for a window of no X server.
void SetX11LegacyTitle(SDL_Window* window, const char* title, const char* fallback);

}  // namespace screen
