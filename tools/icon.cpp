// Writes the game's icon at one size as a PNG with transparency:
//
//   icon SIZE FILE
#include "app/icon.h"

#include <png.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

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
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels.size() * 4);
  for (std::uint32_t p : pixels) {
    bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    bytes.push_back(static_cast<std::uint8_t>(p >> 8));
    bytes.push_back(static_cast<std::uint8_t>(p));
    bytes.push_back(static_cast<std::uint8_t>(p >> 24));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&png, argv[2], 0, bytes.data(), 0, nullptr);
  png_image_free(&png);
  if (ok == 0) {
    std::cerr << "icon: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
