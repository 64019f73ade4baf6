// The desktop a new window opens on: its monitors with their usable areas, and the pointer.
#pragma once

#include <optional>
#include <vector>

#include "screen/units/window_start.h"

namespace screen {

struct Desktop {
  std::vector<Monitor> monitors;
  std::optional<Point> pointer;
};

// Asks the display, SDL's video started. On X11 the monitors are the X server's own (RandR's,
// which a desktop may split or join as it likes: SDL sees only the outputs), their usable areas
// what the window manager's work area leaves of them; elsewhere SDL's displays.
Desktop QueryDesktop();

}  // namespace screen
