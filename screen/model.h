// The screen model shared by every backend: a graphics plane of colour numbers and a text grid
// in front of it, and the composition of the two into the picture a player sees.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/picture.h"

namespace screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 24;
inline constexpr int kGlyphHeight = 16;

// Colour number to 0xRRGGBB. Chosen so that every text the game prints can be read: black
// (0) on the board (9) and the background (11), and the congratulation (7) on its bar (5), at
// a contrast of 4.5:1 or more. 7 is also the lifted disk, so it is a dark grey, far from the
// white (15) and blue (1) sets alike; 5, the disks' outline, stays between the two sets'
// brightness so that it shows on both.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0xAA0000, 0xAA00AA, 0x00AA00, 0x00AAAA, 0xAAAA00, 0x2C2C2C,
    0x555555, 0x6666FF, 0xFF5555, 0xFF55FF, 0x55FF55, 0x55FFFF, 0xFFFF55, 0xFFFFFF};

// Row r of the text grid starts at this pixel row; rows are 400/24 pixels apart, so some are
// 17 pixels high and show one line of graphics under their 16-pixel glyphs.
constexpr int RowTop(int row) {
  return kHeight * row / kRows;
}
constexpr int ColumnLeft(int column) {
  return 8 * column;
}

// One cell of the text grid. A full-width character fills two cells: the left one holds it
// with kLeft, the right one the same character with kRight.
struct Cell {
  enum Part : std::uint8_t { kSingle, kLeft, kRight };
  char32_t ch = U' ';
  std::uint8_t colour = 0;
  Part part = kSingle;
  const std::uint8_t* glyph = nullptr;  // 16 rows of 1 byte (half) or 2 bytes (full width)
};

// The screen as the program drew it. Every drawing marks the tiles whose pixels it changed,
// so that whoever shows the picture composes, scales and sends only those.
class Model {
 public:
  Model() { Reset(); }

  // As at the start of a program: nothing drawn, the text position home, text colour 7.
  void Reset();
  // Erases all text and graphics; the text position goes home.
  void Clear();

  // Colour number of the graphics plane at (x, y); no text.
  std::uint8_t GraphicsPixel(int x, int y) const { return plane_[y * kWidth + x]; }
  // Box with both corners included, clipped to the plane.
  void FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void OutlineBox(int x1, int y1, int x2, int y2, std::uint8_t colour);

  const Cell& At(int column, int row) const { return cells_[row * kColumns + column]; }

  // Writes one character at the text position in the text colour and moves the position on.
  // A character that does not fit the rest of the row goes to the start of the next one; one
  // that falls below the last row is dropped.
  void Put(char32_t ch);
  // Writes UTF-8 text character by character.
  void PutText(std::string_view utf8);
  void NewLine() {
    column_ = 0;
    ++row_;
  }

  void Locate(int column, int row) {
    column_ = column;
    row_ = row;
  }
  int column() const { return column_; }
  int row() const { return row_; }
  void SetColour(std::uint8_t colour) { colour_ = colour; }
  std::uint8_t colour() const { return colour_; }

  // The text of a row as UTF-8, each full-width character once, trailing blanks cut.
  std::string RowText(int row) const;

  // The picture: colour numbers of all 640 by 400 pixels, text over graphics.
  void Compose(std::uint8_t* out) const;
  // The same picture as 0xRRGGBB (alpha 0xFF in the top byte), into 640 by 400 pixels; with a
  // part, only the pixels of that part of them are written.
  void ComposeRgb(std::uint32_t* out) const { ComposeRgb(out, Rect{0, 0, kWidth, kHeight}); }
  void ComposeRgb(std::uint32_t* out, const Rect& part) const { ComposeRgb(out, part, 0); }
  // The part into a band of whole rows of 640 pixels: `out` holds the picture's rows from
  // first_row on, as many as the part needs.
  void ComposeRgb(std::uint32_t* out, const Rect& part, int first_row) const;
  // The same picture as the bytes R, G, B, A of each pixel, a web canvas's order.
  void ComposeRgba(std::uint8_t* out) const { ComposeRgba(out, Rect{0, 0, kWidth, kHeight}); }
  void ComposeRgba(std::uint8_t* out, const Rect& part) const;
  // Colour number of the composed picture at (x, y).
  std::uint8_t ComposedPixel(int x, int y) const;

  // Raised on every change, so a backend presents only when something changed; painting or
  // printing exactly what is already there is no change.
  std::uint64_t generation() const { return generation_; }

  // The tiles drawn on since the last TakeChanged: what the one who shows the picture must
  // compose and send again. A model is shown by one backend at a time.
  const Tiles& changed() const { return changed_; }
  // Gives the changed tiles and forgets them: they are being shown.
  Tiles TakeChanged() {
    const Tiles taken = changed_;
    changed_.Clear();
    return taken;
  }

  // While nothing shows the model (a kept game played back unseen), drawing need not find the
  // tiles it changed: from Untracked on it marks none, and Tracked marks them all.
  void Untracked() { tracked_ = false; }
  void Tracked() {
    if (tracked_) return;
    tracked_ = true;
    changed_.MarkAll();
    Changed();
  }

 private:
  void Blank(int column, int row);
  // Writes ch, of this glyph and width, at the text position, which it fits, and moves the
  // position on; no half of a full-width character is left behind.
  void Write(char32_t ch, const std::uint8_t* glyph, int width);
  // Put for a character that does not stand at the text position already, the position not
  // left of the row.
  void PutAnew(char32_t ch);
  // The width of ch where it stands at the text position already, whole and in the text
  // colour; 0 where it does not.
  int Standing(char32_t ch) const;
  void Changed() { ++generation_; }
  void ComposeWith(const std::array<std::uint32_t, 16>& colours, std::uint32_t* out,
                   const Rect& part, int first_row) const;

  std::array<std::uint8_t, kWidth * kHeight> plane_{};
  std::array<Cell, kColumns * kRows> cells_{};
  int column_ = 0;
  int row_ = 0;
  std::uint8_t colour_ = 7;
  std::uint64_t generation_ = 0;
  Tiles changed_;
  bool tracked_ = true;

  // The texts a row was last printed with, where all they wrote still stands: printed there
  // again in the same colour, each of their characters stands already, and only the position
  // moves on. A few a row, by their first column; a text of a row is found again only while
  // nothing of that row was written since.
  static constexpr std::size_t kPrintedBytes = 32;
  struct Printed {
    std::uint64_t writes = 0;  // the row's writes when it was printed
    int column = -1;           // where it began; -1: none
    int end = 0;               // the column after it
    std::uint8_t colour = 0;
    std::uint8_t length = 0;
    char text[kPrintedBytes];
  };
  std::array<std::array<Printed, 4>, kRows> printed_{};
  std::array<std::uint64_t, kRows> row_writes_{};  // cells written in each row, ever
};

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t ch);
// Decodes the first character of UTF-8 text at pos and moves pos past it; malformed bytes give
// U+FFFD one byte at a time.
char32_t NextUtf8(std::string_view text, std::size_t& pos);

}  // namespace screen
