// What SDL does not tell or do for a window on an X server: the size it really has, full screen
// asked of the window manager without waiting on it (SDL's own maps a window as a window first,
// then waits for the window manager to change it), a way to show pixels in a window whose format
// SDL's own surface cannot have (an 8-bit or a 30-bit screen), pixels shared with the server
// that a present sends without waiting for it (SDL's waits for a round trip after each), and a
// sleep on the display's connection that SDL's own wait does not wake itself from (it sends
// itself an event at every event it queues while a thread waits in it). Where there is no X
// (another system, or a build without X11) it is the null form: it follows no window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/picture.h"
#include "screen/system.h"
#include "screen/units/pixel_format.h"
#include "screen/x11/x11_keys.h"

struct SDL_Window;

namespace screen {

// Why no window could be had on the X display of this name, in a message's words: too few file
// descriptors, out of memory, a display that refused the connection (with the server's reason)
// or one nothing answers on; else "no display available (sdl_error)".
std::string WhyNoX11Display(const std::string& name, const std::string& sdl_error);

class X11Window {
 public:
  X11Window();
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

  // Whether the window's pixels can be shared with the server: a local one with shared images,
  // and a window whose pixels are 0xRRGGBB in this machine's order.
  bool StartSharing();
  // Pixels of this size (the window's) shared with the server, rows `pitch` pixels apart, made
  // afresh (the last ones go); null when none can be had.
  std::uint32_t* SharedPixels(int width, int height, int& pitch);
  // Sends these parts of the shared pixels to the window, and returns without waiting for the
  // server to have read them.
  void ShowShared(const std::vector<Rect>& parts);
  // Before the shared pixels are written again: waits until the server has read what the last
  // ShowShared sent, unless what came from it since says it has.
  void Settle();

  // Whether it can wait on the display's connection itself (Wait, WakeUp, EventsWaiting).
  bool CanWait() const { return display_ != nullptr && wait_.ready(); }
  // Sends what the program asked of the server, then sleeps until an event is there to be
  // handled (true), the milliseconds pass (-1: for ever) or WakeUp comes (false).
  bool Wait(int milliseconds);
  // Ends a Wait in progress, or the next one, at once; from any thread.
  void WakeUp() { wait_.Wake(); }
  // Whether an event is there to be handled: read already, or waiting on the connection.
  bool EventsWaiting();
  // Reads what came on the connection, once, and gives the key events among it that the window
  // reads itself (X11Keys, from the first wait on); true where other events wait for SDL.
  bool ReadKeys(std::vector<KeyEvent>& keys);

 private:
  struct Shared;  // the shared image and its memory
  void FreeShared();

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
  std::unique_ptr<Shared> shared_;
  unsigned long last_put_ = 0;  // the request of the last shared put
  bool put_pending_ = false;    // which the server may not have read yet
  unsigned long settled_ = 0;   // the next request when all was sent and read
  ConnectionWait wait_;
  X11Keys keys_;
  bool keys_tried_ = false;
};

}  // namespace screen
