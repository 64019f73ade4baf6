// The desktop a new window opens on (its monitors with their usable areas, and the pointer), and
// what the window tells the desktop of itself.
#pragma once

#include <string>

#include "screen/units/window_start.h"

namespace screen {

// What makes the window a desktop's citizen, set before SDL's video starts: its class names the
// desktop entry (unless the environment names another), and a window never bypasses the
// compositor, which SDL asks for by default, meant for full-screen games: on some desktops it
// stops compositing for every window while this one is shown.
void PrepareDesktopWindow(const std::string& window_class);

// Why no window could be had, in a message's words: no display named, too few file descriptors,
// out of memory, a display that refused the connection (with the server's reason) or one
// nothing answers on; else SDL's own reason.
std::string WhyNoDisplay(const std::string& sdl_error);

// Asks the display, SDL's video started. On X11 the monitors are the X server's own (RandR's,
// which a desktop may split or join as it likes: SDL sees only the outputs), their usable areas
// what the window manager's work area leaves of them; elsewhere SDL's displays.
Desktop QueryDesktop();

}  // namespace screen
