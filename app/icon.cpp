#include "app/icon.h"

#include <algorithm>
#include <cmath>

#include "screen/model.h"
#include "screen/picture.h"

namespace app {

namespace {

// The icon's own square of colour numbers, drawn on as the game draws on its screen: boxes
// with both corners included, clipped to the square.
class Square {
 public:
  explicit Square(int size) : size_(size), colours_(static_cast<std::size_t>(size) * size, 0) {}

  void FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (!screen::ClipBox(x1, y1, x2, y2, size_, size_)) return;
    for (int y = y1; y <= y2; ++y)
      std::fill_n(&colours_[static_cast<std::size_t>(y) * size_ + x1], x2 - x1 + 1, colour);
  }
  void OutlineBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    FillBox(x1, y1, x2, y1, colour);
    FillBox(x1, y2, x2, y2, colour);
    FillBox(x1, y1, x1, y2, colour);
    FillBox(x2, y1, x2, y2, colour);
  }
  std::uint8_t at(int x, int y) const { return colours_[static_cast<std::size_t>(y) * size_ + x]; }

 private:
  int size_;
  std::vector<std::uint8_t> colours_;
};

// The board's colours, as the game paints them.
constexpr std::uint8_t kFrame = 11;
constexpr std::uint8_t kBoard = 9;
constexpr std::uint8_t kPole = 3;
constexpr std::uint8_t kOutline = 5;
constexpr std::uint8_t kFirstSet = 15;
constexpr std::uint8_t kSecondSet = 1;

// A length given in 64ths of the icon's size, in whole pixels, at least `least`.
int Part(int size, double sixty_fourths, int least = 1) {
  return std::max(least, static_cast<int>(std::lround(size * sixty_fourths / 64.0)));
}

struct Disk {
  int pole;   // 0 to 2
  int level;  // 1 at the bottom
  int width;  // 1 (smallest) to 3
  std::uint8_t colour;
};

// A position of a game under way: both sets complete, equal disks of the two sets apart.
constexpr Disk kDisks[] = {
    {0, 1, 3, kFirstSet},  {0, 2, 2, kFirstSet},  {1, 1, 3, kSecondSet},
    {1, 2, 2, kSecondSet}, {1, 3, 1, kSecondSet}, {2, 1, 1, kFirstSet},
};

// Draws the icon, size by size pixels; colour 0 is left where it is transparent.
void Draw(Square& model, int size) {
  const int last = size - 1;
  const int frame = std::max(1, size / 32);
  model.FillBox(0, 0, last, last, kFrame);
  model.FillBox(frame, frame, last - frame, last - frame, kBoard);

  // The base bar, and the levels of the disks above it.
  const int bar_height = Part(size, 4);
  const int bar_bottom = last - frame - Part(size, 3);
  const int bar_top = bar_bottom - bar_height + 1;
  const int margin = frame + Part(size, 2);
  model.FillBox(margin, bar_top, last - margin, bar_bottom, kPole);
  const int disk_height = Part(size, 10, 3);
  const int pole_top = bar_top - 3 * disk_height - Part(size, 8, 2);

  // Three columns across the board, a pole in the middle of each.
  const double column = (size - 2.0 * frame) / 3;
  const int pole_width = Part(size, 3);
  int pole_left[3];
  for (int pole = 0; pole < 3; ++pole) {
    const double centre = frame + column * (pole + 0.5);
    pole_left[pole] = static_cast<int>(std::lround(centre - pole_width / 2.0));
    model.FillBox(pole_left[pole], pole_top, pole_left[pole] + pole_width - 1, bar_top - 1, kPole);
  }

  // Large disks have the game's outline; small ones leave their top row out, so that the disks
  // of a stack stay apart.
  const bool outlined = disk_height >= 8;
  // How far each disk reaches past its pole on either side, so that it sits centred on it: the
  // widths step from a little wider than the pole to most of the column, and the largest disks
  // of neighbouring poles keep a pixel apart.
  int side[4];
  const int widest = std::max(1, static_cast<int>((column - 1 - pole_width) / 2));
  for (int width = 1; width <= 3; ++width) {
    const double reach = (column * (0.4 + 0.25 * (width - 1)) - pole_width) / 2;
    side[width] = std::clamp(static_cast<int>(std::lround(reach)), 1, widest);
  }
  if (side[2] <= side[1] && side[1] + 2 <= side[3]) side[2] = side[1] + 1;
  for (const Disk& disk : kDisks) {
    const int x1 = pole_left[disk.pole] - side[disk.width];
    const int x2 = pole_left[disk.pole] + pole_width - 1 + side[disk.width];
    const int y2 = bar_top - 1 - (disk.level - 1) * disk_height;
    const int y1 = y2 - disk_height + 1;
    model.FillBox(x1, outlined ? y1 : y1 + 1, x2, y2, disk.colour);
    if (outlined) model.OutlineBox(x1, y1, x2, y2, kOutline);
  }
}

}  // namespace

std::vector<std::uint32_t> IconPixels(int size) {
  if (size < kIconMinSize || size > kIconMaxSize) return {};
  Square square(size);
  Draw(square, size);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint8_t colour = square.at(x, y);
      pixels[static_cast<std::size_t>(y) * size + x] =
          colour == 0 ? 0 : 0xFF000000u | screen::kPalette[colour];
    }
  }
  return pixels;
}

}  // namespace app
