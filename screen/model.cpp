#include "screen/model.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "screen/font.h"

namespace screen {

namespace {

// Whether all n bytes from p are c; eight at a time.
bool AllAre(const std::uint8_t* p, int n, std::uint8_t c) {
  const std::uint64_t all = 0x0101010101010101ull * c;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, p + i, 8);
    if (eight != all) return false;
  }
  for (; i < n; ++i) {
    if (p[i] != c) return false;
  }
  return true;
}

// Sets h rows of w bytes from p (rows kWidth apart) to c. A box's rows are short (a disk is a
// hundred pixels at most, an outline's side one), where a call of memset a row costs more than
// the bytes: sixteen, eight or four at a time, the last ones of a row overlapping those before.
void FillRows(std::uint8_t* p, int w, int h, std::uint8_t c) {
  if (w > 128) {
    for (int y = 0; y < h; ++y, p += kWidth)
      std::memset(p, c, w);
  } else if (w >= 16) {
    std::uint8_t sixteen[16];
    std::memset(sixteen, c, sizeof sixteen);
    for (int y = 0; y < h; ++y, p += kWidth) {
      for (int i = 0; i + 16 < w; i += 16)
        std::memcpy(p + i, sixteen, 16);
      std::memcpy(p + w - 16, sixteen, 16);
    }
  } else if (w >= 8) {
    const std::uint64_t eight = 0x0101010101010101ull * c;
    for (int y = 0; y < h; ++y, p += kWidth) {
      for (int i = 0; i + 8 < w; i += 8)
        std::memcpy(p + i, &eight, 8);
      std::memcpy(p + w - 8, &eight, 8);
    }
  } else if (w >= 4) {
    const std::uint32_t four = 0x01010101u * c;
    for (int y = 0; y < h; ++y, p += kWidth) {
      std::memcpy(p, &four, 4);
      std::memcpy(p + w - 4, &four, 4);
    }
  } else {
    for (int y = 0; y < h; ++y, p += kWidth) {
      p[0] = c;
      p[w - 1] = c;
      p[w / 2] = c;
    }
  }
}

// Whether the n bytes from a and from b are the same; eight at a time, as a short text is
// compared faster here than by a call.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool SameCell(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.colour == b.colour && a.part == b.part && a.glyph == b.glyph;
}

}  // namespace

void Model::Reset() {
  Clear();
  colour_ = 7;
}

void Model::Clear() {
  plane_.fill(0);
  Cell blank;
  blank.glyph = FindGlyph(U' ').bits;
  cells_.fill(blank);
  for (std::uint64_t& writes : row_writes_)
    ++writes;
  column_ = 0;
  row_ = 0;
  changed_.MarkAll();
  Changed();
}

void Model::FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  if (!ClipBox(x1, y1, x2, y2, kWidth, kHeight)) return;
  if (!tracked_) {
    FillRows(&plane_[y1 * kWidth + x1], x2 - x1 + 1, y2 - y1 + 1, colour);
    Changed();
    return;
  }
  // Painting what is already there changes nothing a backend must show again: each band of
  // tiles is marked only where its pixels change.
  bool changed = false;
  for (int top = y1; top <= y2;) {
    const int bottom = std::min(y2, (top / kTileHeight + 1) * kTileHeight - 1);
    for (int left = x1; left <= x2;) {
      const int right = std::min(x2, (left / kTileWidth + 1) * kTileWidth - 1);
      bool differs = false;
      for (int y = top; y <= bottom && !differs; ++y)
        differs = !AllAre(&plane_[y * kWidth + left], right - left + 1, colour);
      if (differs) changed_.Mark(left, top, right, bottom);
      changed = changed || differs;
      left = right + 1;
    }
    top = bottom + 1;
  }
  if (!changed) return;
  FillRows(&plane_[y1 * kWidth + x1], x2 - x1 + 1, y2 - y1 + 1, colour);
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
  static const std::uint8_t* const space = FindGlyph(U' ').bits;
  cell.glyph = space;
}

void Model::Write(char32_t ch, const std::uint8_t* glyph, int width) {
  // Held here: a store of a cell's byte may be any byte, so the members would be read again
  // after each one.
  const int row = row_, column = column_, last = column + width - 1;
  const std::uint8_t colour = colour_;
  ++row_writes_[row];
  Cell* const line = &cells_[row * kColumns];
  // A full-width character the new cells cut in two loses its other half too; the cells
  // between are written over.
  if (line[column].part == Cell::kRight && column > 0) Blank(column - 1, row);
  if (line[last].part == Cell::kLeft && last + 1 < kColumns) Blank(last + 1, row);
  Cell& first = line[column];
  first.ch = ch;
  first.colour = colour;
  first.glyph = glyph;
  first.part = width == 1 ? Cell::kSingle : Cell::kLeft;
  if (width == 2) {
    Cell& second = line[column + 1];
    second.ch = ch;
    second.colour = colour;
    second.glyph = glyph;
    second.part = Cell::kRight;
  }
  column_ = column + width;
}

int Model::Standing(char32_t ch) const {
  if (row_ < 0 || row_ >= kRows || column_ < 0 || column_ >= kColumns) return 0;
  const Cell* here = &cells_[row_ * kColumns + column_];
  if (here->ch != ch || here->colour != colour_) return 0;
  if (here->part == Cell::kSingle) return 1;
  if (here->part == Cell::kLeft && column_ + 1 < kColumns && here[1].part == Cell::kRight &&
      here[1].ch == ch && here[1].colour == colour_)
    return 2;
  return 0;
}

void Model::Put(char32_t ch) {
  if (column_ < 0) column_ = 0;
  // The character already stands here, whole and in this colour (a prompt written again): it
  // changes nothing, and its glyph need not be looked up.
  if (const int width = Standing(ch)) {
    column_ += width;
    return;
  }
  PutAnew(ch);
}

void Model::PutAnew(char32_t ch) {
  const Glyph glyph = FindGlyph(ch);
  const int width = glyph.wide ? 2 : 1;
  if (column_ + width > kColumns) NewLine();
  if (row_ < 0 || row_ >= kRows) return;
  if (!tracked_) {
    Write(ch, glyph.bits, width);
    Changed();
    return;
  }
  // The cells this can touch: the new ones and a neighbour on each side; rewriting a cell as it
  // was changes nothing a backend must show again.
  const int first = std::max(column_ - 1, 0), last = std::min(column_ + width, kColumns - 1);
  std::array<Cell, 4> before;
  std::copy(&cells_[row_ * kColumns + first], &cells_[row_ * kColumns + last + 1], before.begin());
  Write(ch, glyph.bits, width);
  bool changed = false;
  for (int c = first; c <= last; ++c) {
    if (SameCell(before[c - first], cells_[row_ * kColumns + c])) continue;
    changed_.Mark(ColumnLeft(c), RowTop(row_), ColumnLeft(c) + 7, RowTop(row_) + kGlyphHeight - 1);
    changed = true;
  }
  if (changed) Changed();
}

void Model::PutText(std::string_view utf8) {
  if (utf8.empty()) return;
  // A text that begins past the row's end begins the next row, as its first character would.
  if (column_ >= kColumns) NewLine();
  if (column_ < 0) column_ = 0;
  // The same text printed here before in this colour, and nothing of the row written since:
  // all of it stands as it is.
  const int row = row_, column = column_;
  const bool kept = row >= 0 && row < kRows && utf8.size() <= kPrintedBytes;
  Printed* const printed = kept ? &printed_[row][column % 4] : nullptr;
  if (kept && printed->column == column && printed->colour == colour_ &&
      printed->writes == row_writes_[row] && printed->length == utf8.size() &&
      SameBytes(printed->text, utf8.data(), utf8.size())) {
    column_ = printed->end;
    return;
  }
  const char* const begin = utf8.data();
  const char* const end = begin + utf8.size();
  const char* p = begin;
  while (p < end) {
    // ASCII and the three bytes of a Japanese character, nearly all that the game writes,
    // decoded here as NextUtf8 decodes them; anything else by NextUtf8 itself.
    const auto byte = static_cast<unsigned char>(*p);
    char32_t ch;
    if (byte < 0x80) {
      ch = byte;
      ++p;
    } else if ((byte & 0xF0) == 0xE0 && end - p > 2 && (p[1] & 0xC0) == 0x80 &&
               (p[2] & 0xC0) == 0x80) {
      ch = static_cast<char32_t>((byte & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
      p += 3;
    } else {
      std::size_t pos = static_cast<std::size_t>(p - begin);
      ch = NextUtf8(utf8, pos);
      p = begin + pos;
    }
    // Most of what is written stands there already as it is: the position only moves on.
    if (const int width = Standing(ch)) {
      column_ += width;
    } else {
      PutAnew(ch);
    }
  }
  // All of it on this row: each character it wrote stands (a later one never writes over an
  // earlier one's cells), so the same print here again only moves the position on.
  if (kept && row_ == row) {
    printed->writes = row_writes_[row];
    printed->column = column;
    printed->end = column_;
    printed->colour = colour_;
    printed->length = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(printed->text, utf8.data(), utf8.size());
  }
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

// Paints the set pixels of every visible glyph that reaches into the part, over a picture that
// already holds the graphics, and none outside the part; paint(line, x, colour) sets pixel x of
// a picture row. `out` holds the picture's rows from first_row on. The bits of a glyph row are
// visited set bit by set bit, so a sparse glyph costs little.
template <typename Pixel, typename Paint>
static void PaintText(const std::array<Cell, kColumns * kRows>& cells, const Rect& part, Pixel* out,
                      int first_row, Paint paint) {
  const int right = part.x + part.w, bottom = part.y + part.h;
  // A full-width character starts up to one column left of the part.
  const int first_column = std::max(part.x / 8 - 1, 0);
  const int last_column = std::min((right - 1) / 8, kColumns - 1);
  for (int row = 0; row < kRows; ++row) {
    const int top = RowTop(row);
    const int from = std::max(part.y - top, 0), to = std::min(bottom - top, kGlyphHeight);
    if (from >= to) continue;
    for (int column = first_column; column <= last_column; ++column) {
      const Cell& cell = cells[row * kColumns + column];
      if (cell.part == Cell::kRight || cell.ch == U' ') continue;
      const bool wide = cell.part == Cell::kLeft;
      const int left = ColumnLeft(column);
      // The glyph's pixels inside the part: bit 0x8000 >> x is its pixel left + x.
      const int lo = std::clamp(part.x - left, 0, 16), hi = std::clamp(right - left, 0, 16);
      const unsigned inside = (0xFFFFu >> lo) & ~(0xFFFFu >> hi);
      if (inside == 0) continue;
      for (int y = from; y < to; ++y) {
        unsigned bits = (wide ? (cell.glyph[2 * y] << 8) | cell.glyph[2 * y + 1]
                              : static_cast<unsigned>(cell.glyph[y]) << 8) &
                        inside;
        Pixel* line = out + static_cast<std::ptrdiff_t>(top + y - first_row) * kWidth + left;
        while (bits != 0) {
          const int x = __builtin_clz(bits) - 16;  // leftmost set bit of the 16
          paint(line, x, cell.colour);
          bits &= ~(0x8000u >> x);
        }
      }
    }
  }
}

// Colour numbers to pixels through a table of 16: h rows of w pixels, rows kWidth apart.
static void ToRgbPortable(const std::uint8_t* from, std::uint32_t* out, int w, int h,
                          const std::uint32_t* rgb) {
  // Two pixels at a time, from a table of every pair of colours.
  std::array<std::uint64_t, 256> pairs;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    pairs[i] = rgb[i & 15] | std::uint64_t{rgb[i >> 4]} << 32;
  for (int y = 0; y < h; ++y, from += kWidth, out += kWidth) {
    int i = 0;
    for (; i + 2 <= w; i += 2) {
      const std::uint64_t two = pairs[(from[i] & 15) | (from[i + 1] & 15) << 4];
      out[i] = static_cast<std::uint32_t>(two);
      out[i + 1] = static_cast<std::uint32_t>(two >> 32);
    }
    for (; i < w; ++i)
      out[i] = rgb[from[i] & 15];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels at a time: each of the four bytes of a colour looked up with one shuffle.
__attribute__((target("ssse3"))) static void ToRgbShuffle(const std::uint8_t* from,
                                                          std::uint32_t* out, int w, int h,
                                                          const std::uint32_t* rgb) {
  alignas(16) std::uint8_t bytes[4][16];
  for (int i = 0; i < 16; ++i) {
    for (int b = 0; b < 4; ++b)
      bytes[b][i] = static_cast<std::uint8_t>(rgb[i] >> (8 * b));
  }
  const __m128i b0 = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[0]));
  const __m128i b1 = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[1]));
  const __m128i b2 = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[2]));
  const __m128i b3 = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[3]));
  const __m128i low = _mm_set1_epi8(15);
  for (int y = 0; y < h; ++y, from += kWidth, out += kWidth) {
    int i = 0;
    for (; i + 16 <= w; i += 16) {
      const __m128i index =
          _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), low);
      const __m128i c0 = _mm_shuffle_epi8(b0, index), c1 = _mm_shuffle_epi8(b1, index);
      const __m128i c2 = _mm_shuffle_epi8(b2, index), c3 = _mm_shuffle_epi8(b3, index);
      const __m128i lo01 = _mm_unpacklo_epi8(c0, c1), hi01 = _mm_unpackhi_epi8(c0, c1);
      const __m128i lo23 = _mm_unpacklo_epi8(c2, c3), hi23 = _mm_unpackhi_epi8(c2, c3);
      auto* to = reinterpret_cast<__m128i*>(out + i);
      _mm_storeu_si128(to, _mm_unpacklo_epi16(lo01, lo23));
      _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(lo01, lo23));
      _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(hi01, hi23));
      _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(hi01, hi23));
    }
    for (; i < w; ++i)
      out[i] = rgb[from[i] & 15];
  }
}
#endif

static void ToRgb(const std::uint8_t* from, std::uint32_t* out, int w, int h,
                  const std::uint32_t* rgb) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool shuffle = __builtin_cpu_supports("ssse3");
  if (shuffle) return ToRgbShuffle(from, out, w, h, rgb);
#endif
  ToRgbPortable(from, out, w, h, rgb);
}

void Model::Compose(std::uint8_t* out) const {
  std::memcpy(out, plane_.data(), plane_.size());
  PaintText(cells_, Rect{0, 0, kWidth, kHeight}, out, 0,
            [](std::uint8_t* line, int x, std::uint8_t colour) { line[x] = colour; });
}

void Model::ComposeWith(const std::array<std::uint32_t, 16>& colours, std::uint32_t* out,
                        const Rect& part, int first_row) const {
  const int x1 = std::max(part.x, 0), y1 = std::max({part.y, first_row, 0});
  const int x2 = std::min(part.x + part.w, kWidth), y2 = std::min(part.y + part.h, kHeight);
  if (x1 >= x2 || y1 >= y2) return;
  const std::size_t at = static_cast<std::size_t>(y1) * kWidth + x1;
  ToRgb(plane_.data() + at, out + (at - static_cast<std::size_t>(first_row) * kWidth), x2 - x1,
        y2 - y1, colours.data());
  PaintText(cells_, Rect{x1, y1, x2 - x1, y2 - y1}, out, first_row,
            [&colours](std::uint32_t* line, int x, std::uint8_t colour) {
              line[x] = colours[colour & 15];
            });
}

void Model::ComposeRgb(std::uint32_t* out, const Rect& part, int first_row) const {
  std::array<std::uint32_t, 16> argb;
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | kPalette[i];
  ComposeWith(argb, out, part, first_row);
}

void Model::ComposeRgba(std::uint8_t* out, const Rect& part) const {
  std::array<std::uint32_t, 16> rgba;
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(kPalette[i] >> 16),
                                   static_cast<std::uint8_t>(kPalette[i] >> 8),
                                   static_cast<std::uint8_t>(kPalette[i]), 0xFF};
    std::memcpy(&rgba[i], bytes, sizeof bytes);  // the bytes in order, whatever the machine's
  }
  ComposeWith(rgba, reinterpret_cast<std::uint32_t*>(out), part, 0);
}

std::uint8_t Model::ComposedPixel(int x, int y) const {
  const int row = std::min(y * kRows / kHeight, kRows - 1);
  // The glyph rows of a text row start at RowTop; find the row whose glyph covers y.
  for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1); ++r) {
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
  return GraphicsPixel(x, y);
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

char32_t NextUtf8(std::string_view text, std::size_t& pos) {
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
