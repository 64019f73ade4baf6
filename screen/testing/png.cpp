/*
 * Takes the model's composed screen as an image and carries images to and from PNG files through
 * libpng's simplified API. In memory a pixel is one 0xRRGGBB number; libpng gets and gives three
 * bytes, red first, so writing and reading split and join pixels in the same order.
 */
#include "screen/testing/png.h"

#include <png.h>

#include <cstdio>

namespace screen {

Image ScreenImage(const Model& model) {
  Image image{kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight)};
  model.ComposeRgb(image.rgb.data());
  // Clears the top byte, which ReadPng leaves zero too, so equal colours compare equal as numbers.
  for (auto& p : image.rgb)
    p &= 0xFFFFFF;
  return image;
}

bool WritePng(const std::string& path, const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(image.rgb.size() * 3);
  for (std::uint32_t p : image.rgb) {
    bytes.push_back(static_cast<std::uint8_t>(p >> 16));
    bytes.push_back(static_cast<std::uint8_t>(p >> 8));
    bytes.push_back(static_cast<std::uint8_t>(p));
  }
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

bool WriteScreenPng(const std::string& path, const Model& model) {
  return WritePng(path, ScreenImage(model));
}

bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  // Set after the header is read, which fills in the file's own format; PNG_IMAGE_SIZE then counts
  // three bytes a pixel.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return false;
  }
  // The caller's image changes only once decoding has succeeded.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.rgb.size(); ++i) {
    image.rgb[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
  }
  png_image_free(&png);
  return true;
}

}  // namespace screen
