#include "web/spoken.h"

#include <algorithm>
#include <cctype>

namespace screen {
namespace {

// The board as the game draws it: three poles in colour 3 on the board's colour 9, each disk a
// box 15 pixels high on a level 16 pixels above the last, its width 20 pixels a size, filled in
// its set's colour and outlined in colour 5.
constexpr int kPoleColour = 3;
constexpr int kOutline = 5;
constexpr int kBaseTop = 300;
constexpr int kLevelHeight = 16;
constexpr int kMostLevels = 11;
constexpr int PoleCentre(int pole) {
  return 80 * (2 * pole - 1) + 8;
}

struct Disk {
  std::uint8_t colour;
  int size;
};

// The disks on a pole from the bottom, as the picture shows them; none once the picture shows
// anything but a disk or the pole itself at a level.
std::vector<Disk> DisksOn(const Model& model, int pole) {
  std::vector<Disk> disks;
  const int x = PoleCentre(pole);
  for (int level = 1; level <= kMostLevels; ++level) {
    const int y = kBaseTop - kLevelHeight * level + kLevelHeight / 2;
    const std::uint8_t colour = model.Pixel(x, y);
    if (colour != 15 && colour != 1 && colour != 7) break;
    int right = x;
    while (right < kWidth - 1 && model.Pixel(right, y) == colour)
      ++right;
    if (model.Pixel(right, y) != kOutline) break;
    disks.push_back({colour, (right - x) / 10});
  }
  return disks;
}

bool BoardDrawn(const Model& model) {
  for (int pole = 1; pole <= 3; ++pole) {
    if (model.Pixel(PoleCentre(pole), kBaseTop - 1) != kPoleColour && DisksOn(model, pole).empty())
      return false;
  }
  return true;
}

const char* ColourName(std::uint8_t colour) {
  return colour == 15 ? "白" : colour == 1 ? "青" : "灰";
}

}  // namespace

std::vector<SpokenLine> SpokenScreen(const Model& model) {
  std::vector<SpokenLine> lines;
  for (int row = 0; row < kRows; ++row) {
    int column = 0;
    while (column < kColumns) {
      while (column < kColumns && model.At(column, row).ch == U' ')
        ++column;
      if (column >= kColumns) break;
      const int start = column;
      std::string text;
      int blanks = 0;
      for (; column < kColumns && blanks < 2; ++column) {
        const Cell& cell = model.At(column, row);
        blanks = cell.ch == U' ' ? blanks + 1 : 0;
        if (cell.part != Cell::kRight) AppendUtf8(text, cell.ch);
      }
      while (!text.empty() && text.back() == ' ')
        text.pop_back();
      // A rule of signs ("====") is drawing, not words.
      if (std::all_of(text.begin(), text.end(), [](char c) { return std::ispunct(c) || c == ' '; }))
        continue;
      lines.push_back({"r" + std::to_string(row) + "c" + std::to_string(start), text});
    }
  }
  if (!BoardDrawn(model)) return lines;
  std::vector<Disk> poles[4];
  int smallest = 1 << 20;
  for (int pole = 1; pole <= 3; ++pole) {
    poles[pole] = DisksOn(model, pole);
    for (const Disk& disk : poles[pole])
      smallest = std::min(smallest, disk.size);
  }
  const char* kPoleNames[] = {"", "１", "２", "３"};
  for (int pole = 1; pole <= 3; ++pole) {
    std::string text = std::string(kPoleNames[pole]) + "：";
    if (poles[pole].empty()) text += "なし";
    for (std::size_t i = 0; i < poles[pole].size(); ++i) {
      const Disk& disk = poles[pole][i];
      if (i > 0) text += ' ';
      text += ColourName(disk.colour) + std::to_string(disk.size - smallest + 1);
    }
    lines.push_back({"pole" + std::to_string(pole), text});
  }
  return lines;
}

}  // namespace screen
