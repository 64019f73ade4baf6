// Writes the game's icon at one size as a PNG with transparency:
//
//   icon [--maskable] SIZE FILE
//   icon --ico FILE SIZE...
//
// The second form writes a Windows icon file holding the icon at each size, each as a PNG (as
// Windows reads them since Vista), for the Windows program's resources.
// A size beyond the largest the icon is drawn at is a whole multiple of a smaller one, each
// pixel a square. A maskable icon (a web app's, which the system may cut to any shape) is the
// icon at five eighths of the size in the middle of a full square of its frame's colour, so
// that every cut keeps the board and its disks.
#include "app/icon.h"

#include <fstream>
#include <iostream>
#include <string>

#include "tools/icon_png.h"

namespace {

// The icon at any size up to a whole multiple of the largest: empty where none fits.
std::vector<std::uint32_t> IconAt(int size) {
  for (int times = 1; times <= 8; ++times) {
    if (size % times != 0 || size / times > app::kIconMaxSize) continue;
    const int drawn = size / times;
    const std::vector<std::uint32_t> small = app::IconPixels(drawn);
    if (small.empty()) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        pixels[static_cast<std::size_t>(y) * size + x] = small[(y / times) * drawn + x / times];
    return pixels;
  }
  return {};
}

std::vector<std::uint32_t> Maskable(int size) {
  const int inner = size * 5 / 8;
  const std::vector<std::uint32_t> icon = IconAt(inner);
  if (icon.empty()) return {};
  // The frame's colour, from the middle of the icon's left edge.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size,
                                    icon[static_cast<std::size_t>(inner / 2) * inner]);
  const int at = (size - inner) / 2;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x)
      if (icon[y * inner + x] >> 24) pixels[(y + at) * size + x + at] = icon[y * inner + x];
  return pixels;
}

void PutLittle(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An icon file: its header, one entry for each picture, then the pictures. A size of 256 is
// written as 0.
int WriteIco(const char* file_name, const std::vector<int>& sizes) {
  std::vector<std::string> pngs;
  for (int size : sizes) {
    std::vector<std::uint32_t> pixels;
    if (size > 0 && size <= 256) pixels = IconAt(size);
    if (pixels.empty()) {
      std::cerr << "icon: no icon of size " << size << " in an icon file (16 to 256)\n";
      return 2;
    }
    pngs.push_back(EncodePng(pixels, size, size));
  }
  std::string out;
  PutLittle(out, 0, 2);
  PutLittle(out, 1, 2);  // an icon, not a cursor
  PutLittle(out, static_cast<unsigned>(pngs.size()), 2);
  unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    PutLittle(out, static_cast<unsigned>(sizes[i] & 0xFF), 1);
    PutLittle(out, static_cast<unsigned>(sizes[i] & 0xFF), 1);
    PutLittle(out, 0, 1);   // no palette
    PutLittle(out, 0, 1);   // reserved
    PutLittle(out, 1, 2);   // one plane
    PutLittle(out, 32, 2);  // bits a pixel
    PutLittle(out, static_cast<unsigned>(pngs[i].size()), 4);
    PutLittle(out, offset, 4);
    offset += static_cast<unsigned>(pngs[i].size());
  }
  for (const std::string& png : pngs)
    out += png;
  std::ofstream file(file_name, std::ios::binary);
  file << out;
  file.close();
  if (!file) {
    std::cerr << "icon: cannot write " << file_name << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--ico") {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
      try {
        sizes.push_back(std::stoi(argv[i]));
      } catch (...) {
        sizes.push_back(0);
      }
    }
    return WriteIco(argv[2], sizes);
  }
  const bool maskable = argc == 4 && std::string(argv[1]) == "--maskable";
  if (argc != 3 && !maskable) {
    std::cerr << "usage: icon [--maskable] SIZE FILE | icon --ico FILE SIZE...\n";
    return 2;
  }
  const char* size_text = argv[argc - 2];
  const char* file_name = argv[argc - 1];
  int size = 0;
  try {
    size = std::stoi(size_text);
  } catch (...) {
  }
  const std::vector<std::uint32_t> pixels = maskable ? Maskable(size) : IconAt(size);
  if (pixels.empty()) {
    std::cerr << "icon: no icon of size " << size_text << " (" << app::kIconMinSize << " to "
              << app::kIconMaxSize << ", or a whole multiple)\n";
    return 2;
  }
  std::ofstream file(file_name, std::ios::binary);
  file << EncodePng(pixels, size, size);
  file.close();
  if (!file) {
    std::cerr << "icon: cannot write " << file_name << "\n";
    return 1;
  }
  return 0;
}
