// Writes the page's icon at one size as a PNG: a board of three poles with the white and the
// blue set, drawn on the screen model in the game's colours.
//
//   page_icon SIZE FILE
#include <cstdlib>
#include <iostream>
#include <string>

#include "screen/model.h"
#include "screen/png.h"

int main(int argc, char** argv) {
  int size = 0;
  if (argc == 3) size = std::atoi(argv[1]);
  if (size < 32 || size > screen::kHeight) {
    std::cerr << "usage: page_icon SIZE FILE (SIZE 32 to " << screen::kHeight << ")\n";
    return 2;
  }
  screen::Model model;
  const auto at = [size](double f) { return static_cast<int>(f * size); };
  model.FillBox(0, 0, size - 1, size - 1, 1);                // blue ground
  model.FillBox(at(0.06), at(0.80), at(0.94), at(0.86), 7);  // the base
  for (double pole : {0.2, 0.5, 0.8})
    model.FillBox(at(pole - 0.02), at(0.22), at(pole + 0.02), at(0.80), 7);
  // Three disks of each set: the white on the first pole, the blue on the second.
  for (int disk = 0; disk < 3; ++disk) {
    const double half = 0.14 - 0.035 * disk;
    const double top = 0.70 - 0.10 * disk;
    model.FillBox(at(0.2 - half), at(top), at(0.2 + half), at(top + 0.08) - 1, 15);
    model.FillBox(at(0.5 - half), at(top), at(0.5 + half), at(top + 0.08) - 1, 9);
  }
  screen::Image image;
  image.width = image.height = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.rgb.push_back(screen::kPalette[model.Pixel(x, y)]);
  if (!screen::WritePng(argv[2], image)) {
    std::cerr << "page_icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
