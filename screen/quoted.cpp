/*
 * Turns text into one quoted line by walking it from the front: ASCII controls and backslashes
 * become escapes, and from 0x80 up WideCharacter decides whether a whole character is copied or a
 * single byte is written in hex.
 */
#include "screen/quoted.h"

namespace screen {
namespace {

void AppendHex(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// The length of the well-formed UTF-8 character of two bytes or more at text[pos], or 0.
std::size_t WideCharacter(const std::string& text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 to 0xF7 lie past U+10FFFF, so none of
  // them gets a length.
  const std::size_t length = (lead >> 5) == 6 && lead >= 0xC2    ? 2
                             : (lead >> 4) == 14                 ? 3
                             : (lead >> 3) == 30 && lead <= 0xF4 ? 4
                                                                 : 0;
  // Checked first, as the loop and the second byte below read beyond pos.
  if (length == 0 || pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 0;
  }
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // a surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
  // C1 controls (U+0080 to U+009F) steer a terminal as the C0 ones do.
  if (lead == 0xC2 && second < 0xA0) return 0;
  return length;
}

}  // namespace

std::string Quoted(const std::string& text, std::size_t max_bytes) {
  std::string quoted = "'";
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The limit counts bytes of text, not of output: a character begun before it is kept whole,
    // and 200 bytes of 0x1b grow to 800.
    if (pos >= max_bytes) {
      quoted += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c == '\\') {
      quoted += "\\\\";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(quoted, c);
    } else if (c >= 0x80) {
      const std::size_t length = WideCharacter(text, pos);
      if (length == 0) {
        // Only this byte is spent, so the next is judged afresh: 0xE2 followed by A gives \xe2A.
        AppendHex(quoted, c);
      } else {
        quoted.append(text, pos, length);
        pos += length;
        continue;
      }
    } else {
      quoted += static_cast<char>(c);
    }
    ++pos;
  }
  return quoted + "'";
}

}  // namespace screen
