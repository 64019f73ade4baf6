// Where a new window opens: on which monitor, at what size, and where on it.
#include "screen/units/window_start.h"

#include <gtest/gtest.h>

#include <string>

namespace screen {
namespace {

TEST(WindowStart, OpensOnThePointersMonitorElseThePrimaryElseTheFirst) {
  // Two monitors side by side, the right one primary, and a third below the left one.
  const std::vector<Monitor> monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, false},
      {{1920, 0, 1366, 768}, {1920, 32, 1366, 736}, true},
      {{0, 1080, 1280, 1024}, {0, 1080, 1280, 1024}, false},
  };
  struct Case {
    std::optional<Point> pointer;
    int monitor;
  };
  const Case cases[] = {
      {Point{10, 10}, 0},    {Point{1919, 1079}, 0}, {Point{1920, 0}, 1}, {Point{3285, 767}, 1},
      {Point{100, 1100}, 2}, {Point{3000, 900}, 1},  // in no monitor: the primary
      {std::nullopt, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseMonitor(monitors, c.pointer), c.monitor)
        << (c.pointer ? std::to_string(c.pointer->x) + "," + std::to_string(c.pointer->y) : "none");
  std::vector<Monitor> no_primary = monitors;
  no_primary[1].primary = false;
  EXPECT_EQ(ChooseMonitor(no_primary, std::nullopt), 0);
  EXPECT_EQ(ChooseMonitor({}, Point{0, 0}), -1);
}

TEST(WindowStart, AModesRefreshRateInWholeHertz) {
  struct Case {
    std::uint64_t dot_clock;
    std::uint32_t h_total, v_total;
    bool double_scan, interlaced;
    int hz;
  };
  const Case cases[] = {
      {148'500'000, 2200, 1125, false, false, 60},  // 1920x1080 at 60 Hz
      {138'500'000, 2080, 1111, false, false, 60},  // 1920x1080, reduced blanking: 59.93 Hz
      {72'000'000, 1568, 795, false, false, 58},    // 1366x768 at 57.75 Hz
      {74'250'000, 2200, 1125, false, true, 60},    // 1080i: each field half the lines
      {25'175'000, 800, 262, true, false, 60},      // 320x200 line-doubled to 400 lines
      {0, 0, 0, false, false, 0},                   // a virtual screen's mode (Xvfb)
      {148'500'000, 0, 1125, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModeRefreshHz(c.dot_clock, c.h_total, c.v_total, c.double_scan, c.interlaced), c.hz)
        << c.dot_clock << " Hz over " << c.h_total << " by " << c.v_total;
  }
}

TEST(WindowStart, TheLargestWholeScaleThatFitsTheUsableAreaWithItsFrame) {
  struct Case {
    Rect usable;
    int asked, scale, width, height;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, 0, 2, 1280, 800},
      {{0, 0, 1920, 1080 - 40}, 0, 2, 1280, 800},  // a panel at the bottom
      {{0, 0, 1280 + 16, 800 + 64}, 0, 2, 1280, 800},
      {{0, 0, 800, 600}, 0, 1, 640, 400},
      {{0, 0, 1920, 1080}, 3, 2, 1280, 800},  // 1200 rows do not fit 1080: reduced
      {{0, 0, 1920, 1080}, 16, 2, 1280, 800},
      {{0, 0, 1920, 1080}, 1, 1, 640, 400},
      {{0, 0, 3840, 2160}, 0, 5, 3200, 2000},
      {{0, 0, 3840, 2160}, 3, 3, 1920, 1200},
      {{0, 0, 1280, 800}, 0, 1, 640, 400},  // exactly twice leaves no room for the frame
      {{0, 0, 1024, 600}, 2, 1, 640, 400},
      // Smaller than the picture and its frame: the picture's shape, shrunk.
      {{0, 0, 800, 400}, 0, 0, 528, 330},
      {{0, 0, 640, 480}, 1, 0, 624, 390},
  };
  for (const Case& c : cases) {
    const WindowStart start = StartWindow(c.usable, c.asked);
    const std::string what = std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h) +
                             " asked " + std::to_string(c.asked);
    EXPECT_EQ(start.scale, c.scale) << what;
    EXPECT_EQ(start.rect.w, c.width) << what;
    EXPECT_EQ(start.rect.h, c.height) << what;
    // The window and its frame lie inside the usable area.
    EXPECT_GE(start.rect.x - kFrameWidth / 2, c.usable.x) << what;
    EXPECT_GE(start.rect.y - (kFrameHeight - kFrameWidth / 2), c.usable.y) << what;
    EXPECT_LE(start.rect.x + start.rect.w + kFrameWidth / 2, c.usable.x + c.usable.w) << what;
    EXPECT_LE(start.rect.y + start.rect.h + kFrameWidth / 2, c.usable.y + c.usable.h) << what;
  }
}

TEST(WindowStart, ASizeThePlayerLeftTheWindowAtWithinTheUsableArea) {
  struct Case {
    int width, height, start_width, start_height;
  };
  const Case cases[] = {
      {1000, 700, 1000, 700},
      {1280, 800, 1280, 800},
      {4000, 3000, 1920 - 16, 1080 - 64},  // larger than the monitor: what it leaves
      {50, 40, 160, 100},                  // a quarter of the picture at the least
  };
  for (const Case& c : cases) {
    const WindowStart start = StartWindow(Rect{0, 0, 1920, 1080}, 0, c.width, c.height);
    EXPECT_EQ(start.rect.w, c.start_width) << c.width << "x" << c.height;
    EXPECT_EQ(start.rect.h, c.start_height) << c.width << "x" << c.height;
  }
  EXPECT_EQ(StartWindow(Rect{0, 0, 1920, 1080}, 0, 1280, 800).scale, 2);
  // A scale asked for wins over the kept size.
  EXPECT_EQ(StartWindow(Rect{0, 0, 1920, 1080}, 1, 1000, 700).rect.w, 640);
}

TEST(WindowStart, CentredOnTheUsableAreaOfItsMonitor) {
  // The right half of a screen split in two, a panel of 32 rows at its top.
  const WindowStart start = StartWindow(Rect{960, 32, 960, 1048}, 0);
  EXPECT_EQ(start.scale, 1);
  EXPECT_EQ(start.rect.x, 960 + (960 - 16 - 640) / 2 + 8);
  EXPECT_EQ(start.rect.y, 32 + (1048 - 64 - 400) / 2 + 56);
}

}  // namespace
}  // namespace screen
