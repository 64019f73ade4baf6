// Checks a capture of the window against the picture the render tool gives: outside the place
// every pixel is black, and inside it the pixel holding the centre of each of the picture's
// 640 by 400 pixels has exactly that pixel's colour.
//
//   check_centres CAPTURE.png PICTURE.png X Y W H
//
// Exit status 0 when all holds; else 1, with the first differences on stdout.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "screen/model.h"
#include "screen/testing/png.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: check_centres CAPTURE.png PICTURE.png X Y W H\n");
    return 2;
  }
  screen::Image capture, picture;
  if (!screen::ReadPng(argv[1], capture) || !screen::ReadPng(argv[2], picture) ||
      picture.width != screen::kWidth || picture.height != screen::kHeight) {
    std::fprintf(stderr, "check_centres: cannot read the pictures\n");
    return 2;
  }
  const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]);
  const int w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > capture.width || y0 + h > capture.height) {
    std::printf("the place %dx%d+%d+%d is not inside the capture's %dx%d\n", w, h, x0, y0,
                capture.width, capture.height);
    return 1;
  }
  long wrong = 0;
  const auto report = [&wrong](const char* what, int x, int y, std::uint32_t got,
                               std::uint32_t want) {
    if (++wrong <= 5)
      std::printf("%s at %d,%d: %06X, not %06X\n", what, x, y, static_cast<unsigned>(got),
                  static_cast<unsigned>(want));
  };
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      const std::uint32_t got = capture.rgb[static_cast<std::size_t>(y) * capture.width + x];
      if (!inside && got != 0) report("the surround", x, y, got, 0);
    }
  }
  for (int y = 0; y < screen::kHeight; ++y) {
    for (int x = 0; x < screen::kWidth; ++x) {
      const int cx = x0 + static_cast<int>((2 * x + 1) * std::int64_t{w} / (2 * screen::kWidth));
      const int cy = y0 + static_cast<int>((2 * y + 1) * std::int64_t{h} / (2 * screen::kHeight));
      const std::uint32_t got = capture.rgb[static_cast<std::size_t>(cy) * capture.width + cx];
      const std::uint32_t want = picture.rgb[static_cast<std::size_t>(y) * screen::kWidth + x];
      if (got != want) report("the centre of a pixel", cx, cy, got, want);
    }
  }
  if (wrong > 0) {
    std::printf("%ld pixels differ\n", wrong);
    return 1;
  }
  return 0;
}
