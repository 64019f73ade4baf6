/*
 * Turns what the screen model shows into lines to speak, texts first and poles after. SpokenScreen
 * cuts each grid row into runs of text, then asks BoardDrawn whether all three poles can be seen,
 * and only then reads each pole through DisksOn, which measures disks from pixels. The model is
 * only read, and nothing is kept between calls.
 */
#include "game/spoken.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "game/board.h"

namespace {

using board::PoleCentre;
using screen::Cell;
using screen::Model;
using screen::SpokenLine;

struct Disk {
  std::uint8_t colour;
  int size;
};

// The disks on a pole from the bottom, as the picture shows them; none once the picture shows
// anything but a disk or the pole itself at a level.
std::vector<Disk> DisksOn(const Model& model, int pole) {
  std::vector<Disk> disks;
  const int x = PoleCentre(pole);
  for (int level = 1; level <= board::kMostLevels; ++level) {
    const int y = board::LevelTop(level) + board::kLevelHeight / 2;
    const std::uint8_t colour = model.GraphicsPixel(x, y);
    if (colour != board::kFirstSetColour && colour != board::kSecondSetColour &&
        colour != board::kLiftedColour)
      break;
    // Walks from the centre to where the fill ends; stopping at the last column keeps the next
    // pixel read on the screen.
    int right = x;
    while (right < screen::kWidth - 1 && model.GraphicsPixel(right, y) == colour)
      ++right;
    // A fill that does not end at an outline pixel is no disk: reading stops, keeping the disks
    // found below.
    if (model.GraphicsPixel(right, y) != board::kOutlineColour) break;
    disks.push_back({colour, (right - x) / board::kHalfWidthPerSize});
  }
  return disks;
}

bool BoardDrawn(const Model& model) {
  for (int pole = 1; pole <= 3; ++pole) {
    // A disk may cover the pole at this height, so either one counts; one pole showing neither
    // means no board.
    if (model.GraphicsPixel(PoleCentre(pole), board::kBaseTop - 1) != board::kPoleColour &&
        DisksOn(model, pole).empty())
      return false;
  }
  return true;
}

const char* ColourName(std::uint8_t colour) {
  return colour == board::kFirstSetColour ? "白" : colour == board::kSecondSetColour ? "青" : "灰";
}

}  // namespace

std::vector<SpokenLine> SpokenScreen(const Model& model) {
  std::vector<SpokenLine> lines;
  for (int row = 0; row < screen::kRows; ++row) {
    int column = 0;
    while (column < screen::kColumns) {
      while (column < screen::kColumns && model.At(column, row).ch == U' ')
        ++column;
      if (column >= screen::kColumns) break;
      const int start = column;
      std::string text;
      int blanks = 0;
      // One blank stays inside a run, the second ends it: "AB C  D" from column 0 gives "AB C" at
      // c0 and "D" at c6.
      for (; column < screen::kColumns && blanks < 2; ++column) {
        const Cell& cell = model.At(column, row);
        blanks = cell.ch == U' ' ? blanks + 1 : 0;
        // Both halves of a full-width character hold it, so the right one is skipped.
        if (cell.part != Cell::kRight) screen::AppendUtf8(text, cell.ch);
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
  // Taken over all poles, so sizes compare between them: with 3 the smallest, 5 is said as 3.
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
