// Waits until a pixel of the 640 by 400 picture shows a colour in a window and prints when, in
// milliseconds of the monotonic clock, so that a test script can time what the window shows
// to within a millisecond.
//
//   watch_pixel WINDOW X Y COLOUR [TIMEOUT_SECONDS]
//
// COLOUR is a colour number of the picture (0 to 15), shown as the model's palette shows it.
// The picture is placed in the window as the game places it (filling it). Exits 1 when the
// colour did not come in time (10 s unless told).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "screen/model.h"
#include "screen/units/placement.h"

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: watch_pixel WINDOW X Y COLOUR [TIMEOUT_SECONDS]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int colour = std::atoi(argv[4]);
  if (colour < 0 || colour >= static_cast<int>(screen::kPalette.size())) {
    std::fprintf(stderr, "watch_pixel: no colour number %s\n", argv[4]);
    return 2;
  }
  const unsigned long rgb = screen::kPalette[colour];
  const double timeout_ms = 1000 * (argc > 5 ? std::atof(argv[5]) : 10.0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "watch_pixel: no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const double end = NowMs() + timeout_ms;
  for (;;) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window, &a) != 0) {
      // The centre of the picture's pixel, which the scaling never blends.
      const screen::Rect place = screen::PlacePicture(a.width, a.height).rect;
      const int wx = place.x + (2 * x + 1) * place.w / (2 * screen::kWidth);
      const int wy = place.y + (2 * y + 1) * place.h / (2 * screen::kHeight);
      if (XImage* image = XGetImage(display, window, wx, wy, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (seen == rgb) {
          std::printf("%.1f\n", NowMs());
          XCloseDisplay(display);
          return 0;
        }
      }
    }
    if (NowMs() > end) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  XCloseDisplay(display);
  return 1;
}
