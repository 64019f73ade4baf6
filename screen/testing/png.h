// PNG files of screens, for golden files, failures and the render tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/model.h"

namespace screen {

// An image as 0xRRGGBB pixels, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

// The composed screen, 640 by 400, in the palette's exact colours.
Image ScreenImage(const Model& model);

bool WritePng(const std::string& path, const Image& image);
bool WriteScreenPng(const std::string& path, const Model& model);
// False when the file is missing or no PNG; any PNG is read as 8-bit RGB.
bool ReadPng(const std::string& path, Image& image);

}  // namespace screen
