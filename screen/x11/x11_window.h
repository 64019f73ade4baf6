// What SDL does not tell or do for a window on an X server: the size it really has, full screen
// asked of the window manager without waiting on it (SDL's own maps a window as a window first,
// then waits for the window manager to change it), and a way to show pixels in a window whose
// format SDL's own surface cannot have (an 8-bit or a 30-bit screen). Where there is no X
// (another system, or a build without X11) it is the null form: it follows no window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/picture.h"
#include "screen/units/pixel_format.h"

struct SDL_Window;

namespace screen {

// Why no window could be had on the X display of this name, in a message's words: too few file
// descriptors, out of memory, a display that refused the connection (with the server's reason)
// or one nothing answers on; else "no display available (sdl_error)".
std::string WhyNoX11Display(const std::string& name, const std::string& sdl_error);

class X11Window {
 public:
  X11Window() = default;
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // Follows this window where it is one of an X server; false otherwise (Wayland).
  bool Attach(SDL_Window* window);
  bool attached() const { return display_ != nullptr; }

  // The window's size on the X server now (a round trip). False when unknown.
  bool Size(int& width, int& height);

  // Full screen as the window manager gives it (_NET_WM_STATE_FULLSCREEN), never waited for.
  // Before the window is mapped, the state it is to be mapped in: the window manager maps it at
  // its full-screen size at once. Once mapped, a request the window manager grants with a
  // configure of the window, or nobody where there is none.
  void AskFullScreen(bool on, bool mapped);

  // Shows 0xRRGGBB pixels itself, converted to the window's own format. False when it cannot.
  bool StartShowing();
  // Sends these parts of the pixels (width by height, rows `pitch` pixels apart, the window's
  // size) to the window.
  void Show(const std::uint32_t* pixels, int width, int height, int pitch,
            const std::vector<Rect>& parts);

 private:
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  void* visual_ = nullptr;  // Visual*
  int depth_ = 0;
  int bits_per_pixel_ = 0;
  int pad_ = 32;
  void* gc_ = nullptr;     // GC
  void* image_ = nullptr;  // XImage*, over data_
  std::vector<char> data_;
  PixelFormat format_;
};

}  // namespace screen
