#include "screen/sdl/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace screen {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= x || bottom <= y) return Rect{};
  return Rect{x, y, right - x, bottom - y};
}

// A window property of 32-bit items; empty when it is not there.
std::vector<long> CardinalProperty(Display* display, Window window, const char* name) {
  std::vector<long> values;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && data != nullptr) {
    const long* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The X server's monitors; false when it has none to tell (no RandR 1.5).
bool QueryX11(Desktop& desktop) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window root = DefaultRootWindow(display);
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  XRRMonitorInfo* monitors = nullptr;
  int count = 0;
  if (XRRQueryExtension(display, &event_base, &error_base) &&
      XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5)))
    monitors = XRRGetMonitors(display, root, True, &count);
  // The work area of the current desktop: the screen less panels and docks.
  Rect work{0, 0, DisplayWidth(display, DefaultScreen(display)),
            DisplayHeight(display, DefaultScreen(display))};
  const std::vector<long> area = CardinalProperty(display, root, "_NET_WORKAREA");
  const std::vector<long> current = CardinalProperty(display, root, "_NET_CURRENT_DESKTOP");
  const std::size_t at = current.empty() ? 0 : static_cast<std::size_t>(current[0]) * 4;
  if (at + 4 <= area.size()) {
    work = Rect{static_cast<int>(area[at]), static_cast<int>(area[at + 1]),
                static_cast<int>(area[at + 2]), static_cast<int>(area[at + 3])};
  }
  for (int i = 0; i < count; ++i) {
    const Rect whole{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
    Rect usable = Intersection(whole, work);
    if (usable.w <= 0) usable = whole;  // a work area that misses it says nothing of it
    desktop.monitors.push_back(Monitor{whole, usable, monitors[i].primary != 0});
  }
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  Window root_back = None, child = None;
  int x = 0, y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (XQueryPointer(display, root, &root_back, &child, &x, &y, &win_x, &win_y, &mask))
    desktop.pointer = Point{x, y};
  XCloseDisplay(display);
  return !desktop.monitors.empty();
}

}  // namespace

void PrepareDesktopWindow(const std::string& window_class) {
  if (!window_class.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", window_class.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class.c_str(), 0);
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

void SetLegacyTitle(SDL_Window* window, const char* title, const char* fallback) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char* text = const_cast<char*>(title);
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property) != Success) {
    text = const_cast<char*>(fallback);
    if (XStringListToTextProperty(&text, 1, &property) == 0) return;
  }
  XSetWMName(display, info.info.x11.window, &property);
  XFree(property.value);
  XFlush(display);
}

Desktop QueryDesktop() {
  Desktop desktop;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0 && QueryX11(desktop)) return desktop;
  desktop = Desktop{};
  // SDL's displays; the first is the primary.
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect whole{}, usable{};
    if (SDL_GetDisplayBounds(i, &whole) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = whole;
    desktop.monitors.push_back(Monitor{Rect{whole.x, whole.y, whole.w, whole.h},
                                       Rect{usable.x, usable.y, usable.w, usable.h}, i == 0});
  }
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  // Wayland tells no position outside the program's own windows: there it is not known.
  if (driver == nullptr || std::strcmp(driver, "wayland") != 0) desktop.pointer = Point{x, y};
  return desktop;
}

}  // namespace screen
