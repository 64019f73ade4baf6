/*
 * Deals with the desktop around the window in three stages: settings SDL reads when its video
 * starts, the reason to report when no window can be had, and the monitors and pointer once the
 * video runs. The X11 part answers where X11 is in use; SDL's own answers are the fallback.
 */
#include "screen/sdl/desktop.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "screen/system.h"
#include "screen/x11/desktop.h"
#include "screen/x11/x11_window.h"

namespace screen {

void PrepareDesktopWindow(const std::string& window_class) {
  if (!window_class.empty()) {
    // Both names are set because SDL has yet to choose its driver. The final 0 keeps a value
    // already in the environment.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", window_class.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", window_class.c_str(), 0);
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
}

std::string WhyNoDisplay(const std::string& sdl_error) {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool has_x = x != nullptr && *x != '\0';
  const bool has_wayland = wayland != nullptr && *wayland != '\0';
  if (!has_x && !has_wayland) return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  if (has_x) return WhyNoX11Display(x, sdl_error);
  if (!DescriptorsLeft(kWindowDescriptors)) return TooFewDescriptors();
  return "no display available (" + sdl_error + ")";
}

Desktop QueryDesktop() {
  Desktop desktop;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0 && QueryX11Desktop(desktop))
    return desktop;
  // Drops whatever the failed X11 query filled in, so SDL's list starts empty. A negative count,
  // SDL's error, leaves it empty.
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
