// Writes the icon a window gives the window manager (_NET_WM_ICON, its first image) as a PNG,
// laid on black, and prints its size; exit status 1 when the window has none.
//
//   window_icon WINDOW_ID FILE.png
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "screen/testing/png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_icon WINDOW_ID FILE.png\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_icon: no display\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long items = 0, after;
  unsigned char* data = nullptr;
  int status = 1;
  if (XGetWindowProperty(display, window, icon, 0, 1 << 22, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items >= 2) {
    // 32-bit properties come as longs.
    const long* values = reinterpret_cast<const long*>(data);
    const long w = values[0], h = values[1];
    if (w > 0 && h > 0 && static_cast<unsigned long>(2 + w * h) <= items) {
      screen::Image image;
      image.width = static_cast<int>(w);
      image.height = static_cast<int>(h);
      for (long i = 0; i < w * h; ++i) {
        const auto argb = static_cast<std::uint32_t>(values[2 + i]);
        image.rgb.push_back(argb >> 24 == 0 ? 0 : argb & 0xFFFFFF);
      }
      if (screen::WritePng(argv[2], image)) {
        std::printf("%ldx%ld\n", w, h);
        status = 0;
      }
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return status;
}
