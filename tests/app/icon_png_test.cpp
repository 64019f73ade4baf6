// The icon tool's PNG files, read back by libpng: every pixel, alpha included, as it was given.
#include "tools/icon_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include "app/icon.h"

namespace {

// Decodes PNG bytes to 0xAARRGGBB; empty when libpng refuses them.
std::vector<std::uint32_t> Decode(const std::string& bytes, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return {};
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
  std::vector<std::uint32_t> pixels(image.width * image.height);
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

void ExpectRoundTrip(const std::vector<std::uint32_t>& pixels, int width, int height) {
  int w = 0, h = 0;
  const std::vector<std::uint32_t> back = Decode(EncodePng(pixels, width, height), w, h);
  ASSERT_EQ(back.size(), pixels.size()) << "libpng could not read it";
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(back[i], pixels[i]) << "pixel " << i % width << ", " << i / width;
}

TEST(IconPng, KeepsTheIconAtEverySizeItIsInstalledAt) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    ExpectRoundTrip(app::IconPixels(size), size, size);
  }
}

TEST(IconPng, KeepsRunsOfEveryLengthAndHalfTransparentPixels) {
  // Runs of 1 to 300 equal pixels, so that every match length and the longest matches are
  // written, between pixels of changing colour and alpha.
  std::vector<std::uint32_t> pixels;
  std::uint32_t colour = 0x80123456;
  for (int run = 1; run <= 300; ++run) {
    pixels.insert(pixels.end(), run, colour);
    colour = colour * 2654435761u + 0x01010101;
  }
  const int width = 301;
  pixels.resize((pixels.size() + width - 1) / width * width, 0);
  ExpectRoundTrip(pixels, width, static_cast<int>(pixels.size()) / width);
}

}  // namespace
