#include "screen/font.h"

#include <algorithm>
#include <array>

namespace screen {
namespace {

// Outlined boxes for characters the font lacks.
constexpr std::uint8_t kMissingHalf[16] = {0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                           0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00, 0x00};
constexpr std::uint8_t kMissingWide[32] = {
    0x00, 0x00, 0x00, 0x00, 0x7F, 0xFE, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x7F, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// East Asian wide ranges, for the placeholder of a character the font lacks.
bool LooksWide(char32_t ch) {
  // Half-width katakana, U+FF61 to U+FF9F, lie between two of these ranges and so count as narrow.
  return (ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0xA4CF) ||
         (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
         (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
         (ch >= 0xFFE0 && ch <= 0xFFE6) || (ch >= 0x20000 && ch <= 0x3FFFD);
}

const FontEntry* Lookup(char32_t ch) {
  const FontEntry* end = kFontEntries + kFontEntryCount;
  const FontEntry* it = std::lower_bound(kFontEntries, end, ch, [](const FontEntry& e, char32_t c) {
    return e.code_point < static_cast<std::uint32_t>(c);
  });
  // The search stops at the first entry not below ch, which may be the end or a higher code point.
  return (it != end && it->code_point == static_cast<std::uint32_t>(ch)) ? it : nullptr;
}

}  // namespace

Glyph FindGlyph(char32_t ch) {
  // The last glyphs found, by their character's low byte: a program writes the same few
  // characters again and again. Each thread that draws has its own.
  struct Found {
    char32_t ch = 0xFFFFFFFF;
    Glyph glyph{nullptr, false};
  };
  thread_local std::array<Found, 256> found;
  Found& slot = found[ch & 0xFF];
  if (slot.ch == ch) return slot.glyph;
  const FontEntry* e = Lookup(ch);
  const Glyph glyph = e != nullptr    ? Glyph{kFontBits + e->offset, e->wide != 0}
                      : LooksWide(ch) ? Glyph{kMissingWide, true}
                                      : Glyph{kMissingHalf, false};
  slot = Found{ch, glyph};
  return glyph;
}

bool HasGlyph(char32_t ch) {
  return Lookup(ch) != nullptr;
}

}  // namespace screen
