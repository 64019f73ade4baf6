#include "screen/model.h"

#include <algorithm>
#include <cstring>

#include "screen/font.h"

namespace screen {

void Model::Clear() {
  plane_.fill(0);
  Cell blank;
  blank.glyph = FindGlyph(U' ').bits;
  cells_.fill(blank);
  column_ = 0;
  row_ = 0;
  Changed();
}

void Model::FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y)
    std::memset(&plane_[y * kWidth + x1], colour, x2 - x1 + 1);
  Changed();
}

void Model::OutlineBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  FillBox(x1, y1, x2, y1, colour);
  FillBox(x1, y2, x2, y2, colour);
  FillBox(x1, y1, x1, y2, colour);
  FillBox(x2, y1, x2, y2, colour);
}

// Makes a cell a plain space, so that no half of a full-width character is left behind.
void Model::Blank(int column, int row) {
  Cell& cell = cells_[row * kColumns + column];
  cell.ch = U' ';
  cell.part = Cell::kSingle;
  cell.glyph = FindGlyph(U' ').bits;
}

void Model::Put(char32_t ch) {
  const Glyph glyph = FindGlyph(ch);
  const int width = glyph.wide ? 2 : 1;
  if (column_ < 0) column_ = 0;
  if (column_ + width > kColumns) NewLine();
  if (row_ < 0 || row_ >= kRows) return;
  for (int c = column_; c < column_ + width; ++c) {
    const Cell& old = cells_[row_ * kColumns + c];
    if (old.part == Cell::kLeft && c + 1 < kColumns) Blank(c + 1, row_);
    if (old.part == Cell::kRight && c > 0) Blank(c - 1, row_);
  }
  for (int i = 0; i < width; ++i) {
    Cell& cell = cells_[row_ * kColumns + column_ + i];
    cell.ch = ch;
    cell.colour = colour_;
    cell.glyph = glyph.bits;
    cell.part = width == 1 ? Cell::kSingle : (i == 0 ? Cell::kLeft : Cell::kRight);
  }
  column_ += width;
  Changed();
}

void Model::PutText(const std::string& utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size())
    Put(NextUtf8(utf8, pos));
}

std::string Model::RowText(int row) const {
  std::string text;
  for (int c = 0; c < kColumns; ++c) {
    const Cell& cell = At(c, row);
    if (cell.part != Cell::kRight) AppendUtf8(text, cell.ch);
  }
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

void Model::Compose(std::uint8_t* out) const {
  std::memcpy(out, plane_.data(), plane_.size());
  for (int row = 0; row < kRows; ++row) {
    std::uint8_t* top = out + RowTop(row) * kWidth;
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = cells_[row * kColumns + column];
      if (cell.part == Cell::kRight || cell.ch == U' ') continue;
      const bool wide = cell.part == Cell::kLeft;
      const int left = ColumnLeft(column);
      for (int y = 0; y < kGlyphHeight; ++y) {
        unsigned bits = wide ? (cell.glyph[2 * y] << 8) | cell.glyph[2 * y + 1]
                             : static_cast<unsigned>(cell.glyph[y]) << 8;
        std::uint8_t* line = top + y * kWidth + left;
        for (int x = 0; bits != 0; ++x, bits = (bits << 1) & 0xFFFF) {
          if (bits & 0x8000) line[x] = cell.colour;
        }
      }
    }
  }
}

void Model::ComposeRgb(std::uint32_t* out) const {
  static thread_local std::array<std::uint8_t, kWidth * kHeight> indices;
  Compose(indices.data());
  for (std::size_t i = 0; i < indices.size(); ++i)
    out[i] = 0xFF000000u | kPalette[indices[i]];
}

std::uint8_t Model::ComposedPixel(int x, int y) const {
  const int row = std::min(y * kRows / kHeight, kRows - 1);
  // The glyph rows of a text row start at RowTop; find the row whose glyph covers y.
  for (int r = std::max(row - 1, 0); r <= row; ++r) {
    const int dy = y - RowTop(r);
    if (dy < 0 || dy >= kGlyphHeight) continue;
    int column = x / 8;
    const Cell* cell = &At(column, r);
    if (cell->part == Cell::kRight) cell = &At(--column, r);
    if (cell->ch == U' ') continue;
    const int dx = x - ColumnLeft(column);
    const bool wide = cell->part == Cell::kLeft;
    const unsigned bits = wide ? (cell->glyph[2 * dy] << 8) | cell->glyph[2 * dy + 1]
                               : static_cast<unsigned>(cell->glyph[dy]) << 8;
    if (bits & (0x8000u >> dx)) return cell->colour;
  }
  return Pixel(x, y);
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

char32_t NextUtf8(const std::string& text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    ch = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return ch;
}

}  // namespace screen
