// The floor of the whole-program benchmark: the least any program can do on this X server to
// show the game's picture and answer keys, with Xlib alone. It opens a window of the game's size
// (1280 by 800 unless --size says otherwise; full screen with --fullscreen, asked of the window
// manager as the game asks), places the 640 by 400 picture in it as the game does and sends it
// as a shared-memory image (XShm). Every key shows the next colour of a cycle of three in the
// part of the picture a key changes in the game, a disk's 80 by 32 pixels (160 by 64 at twice
// the size), and sends only that rectangle; with --whole it fills and sends the whole picture
// instead. The key 5 plays the same paced animation of 61 pictures 0.2 s apart as the SDL2
// reference, asleep in poll() on the X connection in between. Nothing else: no toolkit, no
// input method, no renderer.
//
// With --beep every key also beeps and flashes the window's border as the game's prompt does:
// the beep through SDL's audio subsystem alone (no SDL video; the same samples, device spec,
// bound and linger as the game's, and the same driver, SDL_AUDIODRIVER), the frame the same
// pixels for the same 0.2 s, drawn into the shared image and sent with the key's rectangle
// (bench/yardstick_beep.h). The animation's key beeps when the animation ends.
//
//   xlib_floor [--whole] [--beep] [--fullscreen] [--size WIDTHxHEIGHT]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/reference_part.h"
#include "bench/yardstick_beep.h"
#include "screen/units/placement.h"

namespace {

using bench::kCycle;
constexpr int kStages = 60;
constexpr double kPause = 0.2;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Floor {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo shm{};
  XImage* image = nullptr;
  Atom close = 0;
  int width = 0, height = 0;  // the window's, and so the image's
  screen::Rect picture{}, part{};
  unsigned pictures = 0;
  unsigned base = 0;  // the picture's colour around the part, as filled last whole
  bool whole = false;
  bool mapped = false;
  bool beep = false;
  bench::Beeper beeper;
  bench::FlashTimes flash;
  std::vector<screen::Rect> framed;  // the frame's parts drawn and not yet sent

  // A shared image of the window's size, black but for the picture in its current colour.
  bool Resize(int w, int h) {
    if (w == width && h == height && image != nullptr) return false;
    Free();
    width = w;
    height = h;
    image = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap,
                            nullptr, &shm, width, height);
    shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                       IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone with the last detach, however this ends
    std::memset(image->data, 0, static_cast<std::size_t>(image->bytes_per_line) * height);
    picture = screen::PlacePicture(width, height).rect;
    part = bench::PartOf(picture);
    base = pictures + 2;
    Fill(picture, kCycle[base % 3]);
    if (flash.Left() >= 0) Frame(true);
    framed.clear();  // sent whole
    return true;
  }

  // The flash's frame drawn, or what it covered drawn again: to be sent with the next picture.
  void Frame(bool on) {
    for (const screen::Rect& r : screen::FlashFrame(width, height, picture)) {
      Fill(r, on ? screen::kPalette[screen::kFlashColour] : 0);
      const int x = std::max(r.x, picture.x), y = std::max(r.y, picture.y);
      const int right = std::min(r.x + r.w, picture.x + picture.w);
      const int bottom = std::min(r.y + r.h, picture.y + picture.h);
      if (!on && right > x && bottom > y) Fill({x, y, right - x, bottom - y}, kCycle[base % 3]);
      framed.push_back(r);
    }
  }

  // Keys answered: each beeps and shows the flash, or moves its end.
  void Beep(int keys) {
    if (!beep) return;
    bool show = false;
    for (int i = 0; i < keys; ++i) {
      beeper.Beep();
      show = flash.Beep() || show;
    }
    if (show) Frame(true);
  }

  // The flash's end and the device's, when their time has come.
  void Serve() {
    if (flash.Over()) {
      Frame(false);
      SendFramed();
    }
    beeper.Serve();
  }

  // Seconds until the next of those; negative for none.
  double Due() const { return bench::Sooner(flash.Left(), beeper.Left()); }

  void Free() {
    if (image == nullptr) return;
    XShmDetach(display, &shm);
    XSync(display, False);
    XDestroyImage(image);
    shmdt(shm.shmaddr);
    image = nullptr;
  }

  void Fill(const screen::Rect& r, std::uint32_t colour) {
    const int stride = image->bytes_per_line / 4;
    auto* out = reinterpret_cast<std::uint32_t*>(image->data);
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * stride;
      for (int x = r.x; x < r.x + r.w; ++x)
        row[x] = colour;
    }
  }

  // The next colour of the cycle, drawn into the shared image and sent: the part a key changes,
  // or with --whole the picture; returns when the server has taken it, so the image may be
  // written again.
  void Draw() {
    const screen::Rect& r = whole ? picture : part;
    if (whole) base = pictures;
    Fill(r, kCycle[pictures++ % 3]);
    if (whole && flash.Left() >= 0) Frame(true);  // the frame stays over the picture
    framed.insert(framed.begin(), r);
    SendFramed();
  }

  void Send(const screen::Rect& r) {
    XShmPutImage(display, window, gc, image, r.x, r.y, r.x, r.y, r.w, r.h, False);
    XSync(display, False);
  }

  // The parts drawn, in one round trip.
  void SendFramed() {
    for (const screen::Rect& r : framed)
      XShmPutImage(display, window, gc, image, r.x, r.y, r.x, r.y, r.w, r.h, False);
    framed.clear();
    XSync(display, False);
  }
};

// Handles every event that is there; gives the keys typed, -1 when the window is to close.
int Events(Floor& f, bool& animate) {
  int keys = 0;
  while (XPending(f.display) > 0) {
    XEvent event;
    XNextEvent(f.display, &event);
    if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == f.close)
      return -1;
    if (event.type == ConfigureNotify && f.Resize(event.xconfigure.width, event.xconfigure.height))
      f.Send({0, 0, f.width, f.height});
    if (event.type == Expose && event.xexpose.count == 0) {
      if (!f.mapped) {
        // The first picture, whole.
        f.mapped = true;
        f.base = f.pictures;
        f.Fill(f.picture, kCycle[f.pictures++ % 3]);
      }
      f.Send({0, 0, f.width, f.height});
    }
    if (event.type == KeyPress) {
      ++keys;
      animate = animate || XLookupKeysym(&event.xkey, 0) == XK_5;
    }
  }
  return keys;
}

// Sleeps until the X connection has something to read, or for the seconds given (< 0: for ever).
void Sleep(Floor& f, double seconds) {
  pollfd fd{ConnectionNumber(f.display), POLLIN, 0};
  poll(&fd, 1, seconds < 0 ? -1 : static_cast<int>(std::ceil(seconds * 1000)));
}

// 60 pauses of 0.2 s between 61 pictures, each measured from the start so that none borrows
// from the next; events are handled throughout. False when the window is to close.
bool Animate(Floor& f) {
  const double start = Now();
  f.Draw();
  for (int stage = 1; stage <= kStages; ++stage) {
    const double due = start + stage * kPause;
    for (double now = Now(); now < due; now = Now()) {
      Sleep(f, bench::Sooner(due - now, f.Due()));
      bool ignored = false;
      if (Events(f, ignored) < 0) return false;
      f.Serve();
    }
    f.Draw();
  }
  f.Beep(1);
  if (!f.framed.empty()) f.SendFramed();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Floor f;
  bool fullscreen = false;
  int width = 1280, height = 800;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--whole") == 0) f.whole = true;
    if (std::strcmp(argv[i], "--beep") == 0) f.beep = true;
    if (std::strcmp(argv[i], "--fullscreen") == 0) fullscreen = true;
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
        std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "xlib_floor: --size WIDTHxHEIGHT\n");
      return 2;
    }
  }
  f.display = XOpenDisplay(nullptr);
  if (f.display == nullptr) {
    std::fprintf(stderr, "xlib_floor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(f.display);
  if (!XShmQueryExtension(f.display) || DefaultDepth(f.display, screen) != 24) {
    std::fprintf(stderr, "xlib_floor: needs XShm and a 24-bit screen\n");
    return 1;
  }
  f.window = XCreateSimpleWindow(f.display, RootWindow(f.display, screen), 0, 0, width, height, 0,
                                 0, BlackPixel(f.display, screen));
  // The owner's pid, by which the benchmark finds the window.
  const long pid = getpid();
  XChangeProperty(f.display, f.window, XInternAtom(f.display, "_NET_WM_PID", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  if (fullscreen) {
    // Asked before the window is mapped, as a window that starts in full screen asks.
    Atom state = XInternAtom(f.display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(f.display, f.window, XInternAtom(f.display, "_NET_WM_STATE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&state), 1);
  }
  XStoreName(f.display, f.window, "xlib_floor");
  f.close = XInternAtom(f.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(f.display, f.window, &f.close, 1);
  XSelectInput(f.display, f.window, ExposureMask | KeyPressMask | StructureNotifyMask);
  f.gc = XCreateGC(f.display, f.window, 0, nullptr);
  f.Resize(width, height);

  XMapWindow(f.display, f.window);
  XFlush(f.display);
  for (;;) {
    if (XPending(f.display) == 0) Sleep(f, f.Due());
    bool animate = false;
    const int keys = Events(f, animate);
    f.Serve();
    if (keys < 0) break;
    if (keys == 0) continue;
    if (animate) {
      if (!Animate(f)) break;
    } else {
      f.pictures += keys - 1;
      f.Beep(keys);
      f.Draw();
    }
  }
  f.Free();
  XCloseDisplay(f.display);
  return 0;
}
