// What SDL does not tell of a window on an X server: the size it really has (SDL takes a
// full-screen request as granted, though no window manager may be there to grant it), and a
// way to show pixels in a window whose format SDL's own surface cannot have (an 8-bit or a
// 30-bit screen).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/units/pixel_format.h"

namespace screen {

// Why no window could be had, in a message's words: no display named, too few file descriptors,
// out of memory, a display that refused the connection (with the server's reason) or one
// nothing answers on; else SDL's own reason.
std::string WhyNoDisplay(const std::string& sdl_error);

// Whether this many more file descriptors can be opened (at most 16), and the message for when
// they cannot.
bool DescriptorsLeft(int needed);
std::string TooFewDescriptors();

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

  // Shows 0xRRGGBB pixels itself, converted to the window's own format. False when it cannot.
  bool StartShowing();
  // Sends these parts of the pixels (width by height, rows `pitch` pixels apart, the window's
  // size) to the window.
  void Show(const std::uint32_t* pixels, int width, int height, int pitch,
            const std::vector<SDL_Rect>& parts);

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
