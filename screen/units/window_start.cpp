/*
 * Works out a display mode's refresh rate, the index of the monitor to open on, and the window's
 * inside rectangle, all from the arguments alone. StartWindow takes the frame off the usable area,
 * then settles the size from a kept size, a whole scale or a shrunken shape. Last it centres the
 * window, frame included.
 */
#include "screen/units/window_start.h"

#include <algorithm>
#include <cmath>

#include "screen/model.h"

namespace screen {
namespace {

bool Contains(const Rect& r, const Point& p) {
  // The right and bottom edges are outside, so a point where two monitors meet belongs to one
  // only.
  return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace

int ModeRefreshHz(std::uint64_t dot_clock, std::uint32_t h_total, std::uint32_t v_total,
                  bool double_scan, bool interlaced) {
  double lines = v_total;
  if (double_scan) lines *= 2;
  if (interlaced) lines /= 2;
  if (h_total == 0 || lines <= 0) return 0;
  // For example, 148500000 / (2200 * 1125) gives 60.
  return static_cast<int>(std::lround(static_cast<double>(dot_clock) / (h_total * lines)));
}

int ChooseMonitor(const std::vector<Monitor>& monitors, const std::optional<Point>& pointer) {
  if (pointer) {
    for (std::size_t i = 0; i < monitors.size(); ++i)
      if (Contains(monitors[i].area, *pointer)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].primary) return static_cast<int>(i);
  return monitors.empty() ? -1 : 0;
}

WindowStart StartWindow(const Rect& usable, int asked_scale, int kept_width, int kept_height) {
  // What the frame leaves: the inside's room.
  const int room_w = std::max(1, usable.w - kFrameWidth);
  const int room_h = std::max(1, usable.h - kFrameHeight);
  const int fits = std::min(room_w / kWidth, room_h / kHeight);
  WindowStart start;
  if (asked_scale <= 0 && kept_width > 0 && kept_height > 0) {
    // The lower bound is itself held to the room, since std::clamp needs its bounds in order.
    start.rect.w = std::clamp(kept_width, std::min(kWidth / 4, room_w), room_w);
    start.rect.h = std::clamp(kept_height, std::min(kHeight / 4, room_h), room_h);
    // Only an exact multiple gets a scale: 1280 by 800 gives 2, 1280 by 790 leaves 0.
    if (start.rect.w % kWidth == 0 && start.rect.h == start.rect.w / kWidth * kHeight)
      start.scale = start.rect.w / kWidth;
  } else if (fits >= 1) {
    start.scale = asked_scale >= 1 ? std::min(asked_scale, fits) : fits;
    start.rect.w = kWidth * start.scale;
    start.rect.h = kHeight * start.scale;
  } else {
    // The largest area of exactly the picture's shape, 16 by 10, the picture shrunk into it.
    const int units = std::max(1, std::min(room_w / 16, room_h / 10));
    // A room of 600 by 300 gives min(37, 30) = 30 units: 480 by 300.
    start.rect.w = 16 * units;
    start.rect.h = 10 * units;
  }
  // The frame's sides and bottom take a border's width; its top, the title bar, the rest.
  const int side = kFrameWidth / 2;
  const int top = kFrameHeight - side;
  // Where the window outgrows the area, max keeps the frame's corner at the area's own.
  start.rect.x = usable.x + std::max(0, usable.w - kFrameWidth - start.rect.w) / 2 + side;
  start.rect.y = usable.y + std::max(0, usable.h - kFrameHeight - start.rect.h) / 2 + top;
  return start;
}

}  // namespace screen
