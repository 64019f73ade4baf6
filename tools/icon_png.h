// PNG files of ARGB pictures, written without a library: the icon tool needs nothing the game
// itself does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture, width * height pixels 0xAARRGGBB row by row, as the bytes of an 8-bit RGBA PNG
// file. Runs of equal bytes after each row's Sub filter are compressed.
std::string EncodePng(const std::vector<std::uint32_t>& argb, int width, int height);
