// The desktop a new window opens on (its monitors with their usable areas, and the pointer), and
// what the window tells the desktop of itself.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/units/window_start.h"

namespace screen {

struct Desktop {
  std::vector<Monitor> monitors;
  std::optional<Point> pointer;
};

// What makes the window a desktop's citizen, set before SDL's video starts: its class names the
// desktop entry (unless the environment names another), and a window never bypasses the
// compositor, which SDL asks for by default, meant for full-screen games: on some desktops it
// stops compositing for every window while this one is shown.
void PrepareDesktopWindow(const std::string& window_class);

// X11's legacy WM_NAME, which SDL fills with raw UTF-8 in a Latin-1 STRING: made a STRING where
// the title is Latin-1, else COMPOUND_TEXT, which older tools read; the program's name where
// neither can hold it. _NET_WM_NAME keeps the UTF-8 title.
void SetLegacyTitle(SDL_Window* window, const char* title, const char* fallback);

// Asks the display, SDL's video started. On X11 the monitors are the X server's own (RandR's,
// which a desktop may split or join as it likes: SDL sees only the outputs), their usable areas
// what the window manager's work area leaves of them; elsewhere SDL's displays.
Desktop QueryDesktop();

}  // namespace screen
