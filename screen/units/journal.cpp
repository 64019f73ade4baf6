#include "screen/units/journal.h"

#include <array>

#include "screen/model.h"
#include "screen/units/keys.h"

namespace screen {
namespace {

constexpr char kMagic[] = "karometteran journal 1 ";

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// The length of the UTF-8 character starting at text[pos], 0 when it is malformed.
std::size_t CharacterLength(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
  if (length == 0 || pos + length > text.size()) return 0;
  return length;
}

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  const auto* bytes = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i)
    crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool IsJournalKey(const std::string& key) {
  for (const KeyRow& row : kKeyTable)
    if (row.journal && *row.text != '\0' && key == row.text) return true;
  std::size_t pos = 0;
  const char32_t ch = NextUtf8(key, pos);
  if (pos != key.size() || ch == U'\uFFFD' || ch < 0x20 || ch == 0x7F) return false;
  if (ch >= 0xD800 && ch <= 0xDFFF) return false;
  // The key table's own writing of it: no overlong form, no full-width digit.
  return KeyForCharacter(ch) == key;
}

void AppendEvent(std::string& body, const JournalEvent& event) {
  switch (event.kind) {
    case JournalEvent::kRead:
      body += 'R';
      body += event.key;
      break;
    case JournalEvent::kPolled:
      body += 'P';
      body += event.key;
      break;
    case JournalEvent::kEmpty: {
      body += 'E';
      std::uint32_t n = event.count;
      do {
        const auto low = static_cast<unsigned char>(n & 0x7F);
        n >>= 7;
        body += static_cast<char>(n != 0 ? low | 0x80 : low);
      } while (n != 0);
      break;
    }
  }
}

std::string JournalHeader(const std::string& identity) {
  return kMagic + identity + "\n";
}

std::string JournalFile(const std::string& identity, const std::string& body) {
  std::string file = JournalHeader(identity) + body;
  const std::uint32_t crc = Crc32(file.data(), file.size());
  for (int i = 0; i < 4; ++i)
    file += static_cast<char>((crc >> (8 * i)) & 0xFF);
  return file;
}

JournalRead ReadJournal(const std::string& file, const std::string& identity) {
  JournalRead read;
  const auto damaged = [&](const char* why) {
    read.verdict = JournalRead::kDamaged;
    read.why = why;
    read.events.clear();
    return read;
  };
  const auto hostile = [&](const char* why) {
    read.verdict = JournalRead::kHostile;
    read.why = why;
    read.events.clear();
    return read;
  };
  if (file.size() > kMaxJournalBytes) return hostile("it is longer than any game");
  const std::size_t line_end = file.find('\n');
  const std::size_t magic = sizeof kMagic - 1;
  if (file.compare(0, magic, kMagic) != 0 || line_end == std::string::npos) {
    return damaged("it is no journal of this game, or its start is damaged");
  }
  const std::size_t body_start = line_end + 1;
  if (file.size() < body_start + 4) return damaged("it is cut short");
  const std::size_t body_end = file.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[body_end + i])) << (8 * i);
  if (Crc32(file.data(), body_end) != stored) return damaged("it is cut short or damaged");
  if (file.compare(magic, line_end - magic, identity) != 0) {
    read.verdict = JournalRead::kOtherVersion;
    read.why = "it was written by another version (" + file.substr(magic, line_end - magic) + ")";
    return read;
  }

  std::size_t pos = body_start;
  while (pos < body_end) {
    JournalEvent event;
    const char tag = file[pos++];
    if (tag == 'R' || tag == 'P') {
      event.kind = tag == 'R' ? JournalEvent::kRead : JournalEvent::kPolled;
      const std::size_t length = CharacterLength(file, pos);
      if (length == 0 || pos + length > body_end)
        return hostile("it holds a key no keyboard gives");
      event.key = file.substr(pos, length);
      pos += length;
      if (!IsJournalKey(event.key)) return hostile("it holds a key no keyboard gives");
    } else if (tag == 'E') {
      event.kind = JournalEvent::kEmpty;
      std::uint64_t n = 0;
      int shift = 0;
      for (;;) {
        if (pos >= body_end || shift > 28) return hostile("it holds a count beyond any game");
        const auto byte = static_cast<unsigned char>(file[pos++]);
        n |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        shift += 7;
        if ((byte & 0x80) == 0) break;
      }
      if (n == 0 || n > kMaxEmptyRun) return hostile("it holds a count beyond any game");
      event.count = static_cast<std::uint32_t>(n);
    } else {
      return hostile("it holds a record of no known kind");
    }
    if (read.events.size() == kMaxJournalEvents) return hostile("it is longer than any game");
    read.events.push_back(std::move(event));
  }
  read.verdict = JournalRead::kGood;
  read.body = file.substr(body_start, body_end - body_start);
  return read;
}

}  // namespace screen
