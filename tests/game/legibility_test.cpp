// Every text the game prints can be read: each printed character's colour against every colour
// of the graphics beneath its cell reaches the contrast that text needs, 4.5:1, on the screens
// where the game prints (the count prompt, the board, a lifted disk, the congratulation, a
// replay), with the palette the window, the page and the render tool show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "game/game.h"
#include "screen/model.h"
#include "screen/testing/testing.h"

namespace {

using screen::kPalette;

// The relative luminance of a shade, as contrast for text is reckoned.
double Luminance(std::uint32_t rgb) {
  auto linear = [](std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
         0.0722 * linear(rgb & 0xFF);
}

double Contrast(int colour_a, int colour_b) {
  const double a = Luminance(kPalette[colour_a]), b = Luminance(kPalette[colour_b]);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double kTextContrast = 4.5;

struct Scene {
  const char* name;
  const char* keys;  // a script: \r for the Return key
};

const Scene kScenes[] = {
    {"the count prompt", ""},      {"three disks dealt", "3"},
    {"a disk lifted", "4132"},     {"two disks solved, congratulated", "2121323232131"},
    {"a replay paused", "213 5 "},
};

TEST(Legibility, EveryPrintedCharacterStandsOutFromTheGraphicsBeneathIt) {
  for (const Scene& scene : kScenes) {
    screen::testing::Session session;
    session.Start($BAS_MAIN);
    session.Type(screen::testing::DecodeScript(scene.keys));
    const screen::Model& model = session.model();
    int printed = 0, unreadable = 0;
    std::string first;
    for (int row = 0; row < screen::kRows; ++row) {
      const int top = screen::RowTop(row), bottom = screen::RowTop(row + 1);
      for (int column = 0; column < screen::kColumns; ++column) {
        const screen::Cell& cell = model.At(column, row);
        if (cell.ch == U' ' || cell.ch == U'　' || cell.part == screen::Cell::kRight) continue;
        ++printed;
        const int width = cell.part == screen::Cell::kLeft ? 16 : 8;
        std::set<int> beneath;
        for (int y = top; y < bottom; ++y)
          for (int x = screen::ColumnLeft(column); x < screen::ColumnLeft(column) + width; ++x)
            beneath.insert(model.GraphicsPixel(x, y));
        for (int colour : beneath) {
          const double contrast = Contrast(cell.colour, colour);
          if (contrast >= kTextContrast || unreadable++ > 0) continue;
          std::ostringstream out;
          out << "\"" << model.RowText(row) << "\" (row " << row << ", column " << column
              << ") is colour " << int{cell.colour} << " on colour " << colour << ", " << contrast
              << ":1";
          first = out.str();
        }
      }
    }
    EXPECT_GT(printed, 0) << scene.name << " printed nothing";
    EXPECT_EQ(unreadable, 0) << scene.name << ": " << unreadable
                             << " pairs of a character and a colour beneath it under "
                             << kTextContrast << ":1, the first " << first;
  }
}

// The disks' outline (5) shows on each disk's fill: the white set (15), the blue set (1) and a
// lifted disk (7); and a lifted disk stands apart from both sets.
TEST(Legibility, TheOutlineShowsOnEveryDiskAndALiftedDiskIsNeitherSet) {
  const struct {
    int a, b;
    double at_least;
    const char* what;
  } kPairs[] = {
      {5, 15, 2.0, "the outline on a white disk"}, {5, 1, 2.0, "the outline on a blue disk"},
      {5, 7, 2.0, "the outline on a lifted disk"}, {7, 15, 3.0, "a lifted disk beside a white one"},
      {1, 9, 2.0, "a blue disk on the board"},     {7, 9, 2.0, "a lifted disk on the board"},
  };
  for (const auto& pair : kPairs)
    EXPECT_GE(Contrast(pair.a, pair.b), pair.at_least) << pair.what;
  // A lifted disk and a blue one may be alike in brightness; their hue tells them apart: the
  // lifted one is a grey, the blue one is blue through and through.
  const std::uint32_t lifted = kPalette[7], blue = kPalette[1];
  EXPECT_EQ((lifted >> 16) & 0xFF, lifted & 0xFF) << "a lifted disk is grey";
  EXPECT_EQ((lifted >> 8) & 0xFF, lifted & 0xFF) << "a lifted disk is grey";
  EXPECT_GE(static_cast<int>(blue & 0xFF) - static_cast<int>((blue >> 16) & 0xFF), 0x80)
      << "the blue set is blue";
}

}  // namespace
