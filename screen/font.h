// The font: 8x16 half-width and 16x16 full-width glyphs, compiled into the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace screen {

struct Glyph {
  const std::uint8_t* bits;  // 16 rows; 1 byte a row, or 2 (left byte first) when wide
  bool wide;
};

// The glyph of a character; a character the font lacks gets a hollow box of the width it would
// have, so it stays visible.
Glyph FindGlyph(char32_t ch);

// Whether the font has a glyph of its own for the character.
bool HasGlyph(char32_t ch);

// The generated table, sorted by code point.
struct FontEntry {
  std::uint32_t code_point;
  std::uint32_t offset;  // into kFontBits
  std::uint8_t wide;
};
extern const FontEntry kFontEntries[];
extern const std::size_t kFontEntryCount;
extern const std::uint8_t kFontBits[];

}  // namespace screen
