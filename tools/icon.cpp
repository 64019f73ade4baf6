// Writes the game's icon at one size as a PNG with transparency:
//
//   icon SIZE FILE
#include "app/icon.h"

#include <fstream>
#include <iostream>
#include <string>

#include "tools/icon_png.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon SIZE FILE\n";
    return 2;
  }
  int size = 0;
  try {
    size = std::stoi(argv[1]);
  } catch (...) {
  }
  const std::vector<std::uint32_t> pixels = app::IconPixels(size);
  if (pixels.empty()) {
    std::cerr << "icon: no icon of size " << argv[1] << " (" << app::kIconMinSize << " to "
              << app::kIconMaxSize << ")\n";
    return 2;
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << EncodePng(pixels, size, size);
  file.close();
  if (!file) {
    std::cerr << "icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
