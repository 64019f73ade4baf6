// The floor of the whole-program benchmark: the least any program can do on this X server to
// show a 1280 by 800 picture and answer keys, with Xlib alone. It opens a 1280 by 800 window and
// sends its picture as one shared-memory image (XShm); every key redraws the picture in the next
// colour of a cycle of three, as the SDL2 reference does, the 640 by 400 picture enlarged two
// times by repeating pixels, and the key 5 plays the same paced animation of 61 pictures 0.2 s
// apart, asleep in poll() on the X connection in between. Nothing else: no toolkit, no input
// method, no renderer.
//
//   xlib_floor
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

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kScale = 2;
// Board blue, lifted grey, first-set white: the colours the probe waits for.
constexpr std::uint32_t kCycle[3] = {0x5555FF, 0xAAAAAA, 0xFFFFFF};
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
  std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(kWidth * kHeight);
  unsigned pictures = 0;
  bool mapped = false;

  // The next colour of the cycle, enlarged into the shared image and sent; returns when the
  // server has taken it, so the image may be written again.
  void Draw() {
    const std::uint32_t colour = kCycle[pictures++ % 3];
    for (auto& p : picture)
      p = colour;
    const int stride = image->bytes_per_line / 4;
    auto* out = reinterpret_cast<std::uint32_t*>(image->data);
    for (int y = 0; y < kHeight; ++y) {
      std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * kScale * stride;
      const std::uint32_t* in = picture.data() + static_cast<std::ptrdiff_t>(y) * kWidth;
      for (int x = 0; x < kWidth; ++x)
        row[2 * x] = row[2 * x + 1] = in[x];
      for (int i = 1; i < kScale; ++i) {
        std::uint32_t* copy = row + static_cast<std::ptrdiff_t>(i) * stride;
        for (int x = 0; x < kWidth * kScale; ++x)
          copy[x] = row[x];
      }
    }
    Show();
  }

  void Show() {
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth * kScale, kHeight * kScale, False);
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
    if (event.type == Expose && event.xexpose.count == 0) {
      if (!f.mapped) {
        f.mapped = true;
        f.Draw();
      } else {
        f.Show();
      }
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
  poll(&fd, 1, seconds < 0 ? -1 : static_cast<int>(seconds * 1000 + 0.5));
}

// 60 pauses of 0.2 s between 61 pictures, each measured from the start so that none borrows
// from the next; events are handled throughout. False when the window is to close.
bool Animate(Floor& f) {
  const double start = Now();
  f.Draw();
  for (int stage = 1; stage <= kStages; ++stage) {
    const double due = start + stage * kPause;
    for (double now = Now(); now < due; now = Now()) {
      Sleep(f, due - now);
      bool ignored = false;
      if (Events(f, ignored) < 0) return false;
    }
    f.Draw();
  }
  return true;
}

}  // namespace

int main() {
  Floor f;
  f.display = XOpenDisplay(nullptr);
  if (f.display == nullptr) {
    std::fprintf(stderr, "xlib_floor: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(f.display);
  Visual* visual = DefaultVisual(f.display, screen);
  if (!XShmQueryExtension(f.display) || DefaultDepth(f.display, screen) != 24) {
    std::fprintf(stderr, "xlib_floor: needs XShm and a 24-bit screen\n");
    return 1;
  }
  f.window = XCreateSimpleWindow(f.display, RootWindow(f.display, screen), 0, 0, kWidth * kScale,
                                 kHeight * kScale, 0, 0, BlackPixel(f.display, screen));
  // The owner's pid, by which the benchmark finds the window.
  const long pid = getpid();
  XChangeProperty(f.display, f.window, XInternAtom(f.display, "_NET_WM_PID", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XStoreName(f.display, f.window, "xlib_floor");
  f.close = XInternAtom(f.display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(f.display, f.window, &f.close, 1);
  XSelectInput(f.display, f.window, ExposureMask | KeyPressMask);
  f.gc = XCreateGC(f.display, f.window, 0, nullptr);

  f.image = XShmCreateImage(f.display, visual, 24, ZPixmap, nullptr, &f.shm, kWidth * kScale,
                            kHeight * kScale);
  f.shm.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(f.image->bytes_per_line) * f.image->height,
             IPC_CREAT | 0600);
  f.shm.shmaddr = f.image->data = static_cast<char*>(shmat(f.shm.shmid, nullptr, 0));
  f.shm.readOnly = False;
  XShmAttach(f.display, &f.shm);
  XSync(f.display, False);
  shmctl(f.shm.shmid, IPC_RMID, nullptr);  // gone with the last detach, however this ends

  XMapWindow(f.display, f.window);
  XFlush(f.display);
  for (;;) {
    if (XPending(f.display) == 0) Sleep(f, -1);
    bool animate = false;
    const int keys = Events(f, animate);
    if (keys < 0) break;
    if (keys == 0) continue;
    if (animate) {
      if (!Animate(f)) break;
    } else {
      f.pictures += keys - 1;
      f.Draw();
    }
  }
  XShmDetach(f.display, &f.shm);
  shmdt(f.shm.shmaddr);
  XCloseDisplay(f.display);
  return 0;
}
