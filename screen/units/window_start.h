// Where a new window opens on a desktop of one or more monitors, and at what size: on the
// monitor the desktop would put it, at the largest whole multiple of the picture that fits that
// monitor's usable area with the window's frame. Free of any platform.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/units/placement.h"

namespace screen {

// One monitor of the desktop, in the desktop's pixels: all of it, and what panels and docks
// leave of it.
struct Monitor {
  Rect area;
  Rect usable;
  bool primary = false;
  int refresh_hz = 0;  // its refresh rate in whole hertz; 0 where not known
};

// The refresh rate of a display mode in whole hertz, from its pixel clock and its totals of
// pixels across and lines down (counted twice when each line is scanned twice, half when it is
// interlaced); 0 where a total is not known.
int ModeRefreshHz(std::uint64_t dot_clock, std::uint32_t h_total, std::uint32_t v_total,
                  bool double_scan, bool interlaced);

struct Point {
  int x = 0, y = 0;
};

// The desktop a new window opens on: its monitors with their usable areas, and the pointer
// where it is known.
struct Desktop {
  std::vector<Monitor> monitors;
  std::optional<Point> pointer;
};

// The monitor a new window opens on, as desktops choose it: the one under the pointer when the
// pointer is known to be on one, else the primary, else the first. -1 when there is none.
int ChooseMonitor(const std::vector<Monitor>& monitors, const std::optional<Point>& pointer);

struct WindowStart {
  Rect rect;      // the window's inside, on the desktop, its frame around it on the usable area
  int scale = 0;  // its whole scale; 0 when even the picture itself does not fit
};

// The window on a usable area: at the asked whole scale, or the largest that fits for 0 or when
// the asked one does not fit; smaller than the picture, of its shape, only when even that does
// not fit. With no scale asked, a size the player left the window at (kept_width by
// kept_height) instead, within what the area leaves. Centred, room left for the frame and title
// bar.
WindowStart StartWindow(const Rect& usable, int asked_scale, int kept_width = 0,
                        int kept_height = 0);

}  // namespace screen
