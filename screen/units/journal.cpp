/*
 * Turns the events of a game into the journal's bytes and back. On the way out, AppendEvent's
 * bytes are framed by JournalChunk, with a length before and a CRC after, and follow the header
 * line. On the way in, ReadJournal checks size, header and rules, then each chunk's CRC, and only
 * then lets ReadEvents fill the result. One running CRC links header and chunks, so chunks must be
 * made and read in file order, beginning from the header's CRC.
 */
#include "screen/units/journal.h"

#include <array>
#include <optional>

#include "screen/quoted.h"

namespace screen {
namespace {

// The start both forms share. A file that has it but a form number not known here is reported as
// kOtherRules, not as damaged. sizeof counts the closing zero of these texts, hence the - 1 where
// they are compared.
constexpr char kMagic[] = "karometteran journal ";
constexpr char kFirstForm[] = "karometteran journal 1 ";
constexpr char kForm[] = "karometteran journal 2 ";

// The CRC's tables, eight bytes at a time: entry [k][b] is the CRC of byte b followed by k
// zero bytes, so that eight bytes are eight lookups and no chain of eight.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Each table pushes one more zero byte through the table before it, so tables[0] must be
    // complete before this loop starts.
    for (std::size_t k = 1; k < tables.size(); ++k)
      tables[k][i] = tables[0][tables[k - 1][i] & 0xFF] ^ (tables[k - 1][i] >> 8);
  }
  return tables;
}

// Writes LEB128: seven bits a byte, lowest first, the high bit set while more follow. 300 becomes
// 0xAC 0x02. The loop tests at its end so that zero still gives one byte.
void AppendNumber(std::string& out, std::uint64_t n) {
  do {
    const auto low = static_cast<unsigned char>(n & 0x7F);
    n >>= 7;
    out += static_cast<char>(n != 0 ? low | 0x80 : low);
  } while (n != 0);
}

// Reads a LEB128 number of at most 32 bits at pos, up to end; false when there is none.
bool ReadNumber(const std::string& bytes, std::size_t& pos, std::size_t end, std::uint64_t& n) {
  n = 0;
  // Five bytes carry up to 35 bits, so the value is still checked against 32 bits at the end. On
  // failure pos stays past the bytes read, which is how ReadJournal tells a number cut off by the
  // end of the file.
  for (int shift = 0; shift <= 28; shift += 7) {
    if (pos >= end) return false;
    const auto byte = static_cast<unsigned char>(bytes[pos++]);
    n |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return n <= 0xFFFFFFFFu;
  }
  return false;
}

void AppendCrc(std::string& out, std::uint32_t crc) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// The caller makes sure that four bytes stand at this place. Going through unsigned char keeps a
// byte of 0x80 or more from spreading its sign over the higher bits.
std::uint32_t StoredCrc(const std::string& bytes, std::size_t at) {
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return stored;
}

// The length of the UTF-8 character starting at text[pos], 0 when it is malformed.
std::size_t CharacterLength(const std::string& text, std::size_t pos, std::size_t end) {
  if (pos >= end) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  // The lead byte alone decides: 0xE6 >> 4 is 14, so three bytes. A byte from 0x80 to 0xBF cannot
  // lead and gives 0.
  const std::size_t length = lead < 0x80         ? 1
                             : (lead >> 5) == 6  ? 2
                             : (lead >> 4) == 14 ? 3
                             : (lead >> 3) == 30 ? 4
                                                 : 0;
  if (length == 0 || pos + length > end) return 0;
  return length;
}

struct Fault {
  JournalRead::Verdict verdict;
  const char* why;
};

// Reads the events of [pos, end) in the given form into read; what was wrong, or nothing.
std::optional<Fault> ReadEvents(const std::string& bytes, std::size_t pos, std::size_t end,
                                bool first_form, JournalRead& read) {
  constexpr auto kDamaged = JournalRead::kDamaged;
  constexpr auto kHostile = JournalRead::kHostile;
  while (pos < end) {
    const char tag = bytes[pos++];
    if (tag == 'R' || tag == 'P') {
      // In the first form a key is one character and tells its own length; in the second the
      // length is stored, and is held against the bytes left before the key is touched.
      std::uint64_t length = 0;
      if (first_form) {
        length = CharacterLength(bytes, pos, end);
        if (length == 0) return Fault{kDamaged, "it holds a key cut short"};
      } else if (!ReadNumber(bytes, pos, end, length) || length > end - pos) {
        return Fault{kDamaged, "it holds a key cut short"};
      }
      if (length > kMaxKeyBytes) return Fault{kHostile, "it holds a key longer than any"};
      read.events.AddKey(tag == 'R' ? JournalEvent::kRead : JournalEvent::kPolled,
                         std::string_view(bytes).substr(pos, length));
      pos += length;
      read.cost += 1;
    } else if (tag == 'E') {
      std::uint64_t n = 0;
      // Zero is refused as well: the keeper counts a run down from this number, and from zero it
      // would wrap round.
      if (!ReadNumber(bytes, pos, end, n) || n == 0 || n > kMaxEmptyRun)
        return Fault{kHostile, "it holds a count beyond any game"};
      read.events.AddEmpty(static_cast<std::uint32_t>(n));
      read.cost += n;
    } else {
      return Fault{kDamaged, "it holds a record of no known kind"};
    }
    // The cost adds up over all chunks read into the same result, so the bound is on the whole
    // journal, not on one chunk.
    if (read.cost > kMaxPlayback)
      return Fault{kHostile, "it is longer than any game this program keeps"};
  }
  return std::nullopt;
}

// Whether the bytes from pos on are nothing but zeros: a file system that lost a write at a
// crash can leave the file's new length behind with nothing in it.
bool ZerosFrom(const std::string& bytes, std::size_t pos) {
  return bytes.find_first_not_of('\0', pos) == std::string::npos;
}

}  // namespace

// A key's place and length, and a count, each fit an event's few bytes.
static_assert(kMaxKeyBytes <= 0xFFFF && kMaxJournalBytes <= 0xFFFFFFFFu &&
              kMaxEmptyRun <= 0xFFFFFFFFu);

void JournalEvents::AddKey(JournalEvent::Kind kind, std::string_view key) {
  // The item is added before the key's bytes, because keys_.size() is then the place where they
  // will begin: "ab" and then "c" get places 0 and 2.
  items_.push_back(
      Item{static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint16_t>(key.size()), kind});
  keys_ += key;
}

// The CRC is inverted on entry and again on return, so a returned value can be passed in for the
// bytes that follow: the result is that of both pieces in one call.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc) {
  static const CrcTables t = MakeCrcTables();
  const auto* bytes = static_cast<const unsigned char*>(data);
  crc = ~crc;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Put together byte by byte, so the result depends on neither the machine's byte order nor the
    // data's alignment. The first byte has seven more after it in the group, hence table 7.
    const std::uint32_t low =
        crc ^ (std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
               std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
  }
  for (; i < size; ++i)
    crc = t[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void AppendEvent(std::string& events, const JournalEvent& event) {
  switch (event.kind) {
    case JournalEvent::kRead:
    case JournalEvent::kPolled:
      events += event.kind == JournalEvent::kRead ? 'R' : 'P';
      AppendNumber(events, event.key.size());
      events += event.key;
      break;
    case JournalEvent::kEmpty:
      events += 'E';
      AppendNumber(events, event.count);
      break;
  }
}

std::uint64_t PlaybackCost(const JournalEvent& event) {
  return event.kind == JournalEvent::kEmpty ? event.count : 1;
}

// ReadJournal takes the first newline as the header's end and compares the rules exactly, so the
// rules must hold no newline and stay within kMaxRulesBytes.
std::string JournalHeader(const std::string& rules) {
  return kForm + rules + "\n";
}

// The CRC covers the length and the events but not its own four bytes, which are added after it is
// taken; ReadJournal skips them in the same way. Three bytes of events make a chunk of eight: one
// of length, three, and four of CRC. Events must not be empty, since the reader accepts no chunk
// of length zero.
std::string JournalChunk(const std::string& events, std::uint32_t& crc) {
  std::string chunk;
  AppendNumber(chunk, events.size());
  chunk += events;
  crc = Crc32(chunk.data(), chunk.size(), crc);
  AppendCrc(chunk, crc);
  return chunk;
}

std::string JournalFile(const std::string& rules, const std::vector<std::string>& chunks) {
  std::string file = JournalHeader(rules);
  std::uint32_t crc = Crc32(file.data(), file.size());
  for (const std::string& events : chunks)
    file += JournalChunk(events, crc);
  return file;
}

JournalRead ReadJournal(const std::string& file, const std::string& rules) {
  JournalRead read;
  // Events may already have been read when a later chunk fails, so they and their cost are
  // dropped: a refused journal hands over no part of a game.
  const auto fail = [&](JournalRead::Verdict verdict, std::string why) {
    read.verdict = verdict;
    read.why = std::move(why);
    read.events.clear();
    read.cost = 0;
    return read;
  };
  if (file.size() > kMaxJournalBytes)
    return fail(JournalRead::kHostile, "it is longer than any game this program keeps");
  const std::size_t line_end = file.find('\n');
  if (file.compare(0, sizeof kMagic - 1, kMagic) != 0 || line_end == std::string::npos ||
      line_end > sizeof kForm + kMaxRulesBytes) {
    return fail(JournalRead::kDamaged, "it is no journal of this game, or its start is damaged");
  }
  const std::size_t body_start = line_end + 1;

  if (file.compare(0, sizeof kFirstForm - 1, kFirstForm) == 0) {
    // The first form: one checksum over all, at the end.
    if (file.size() < body_start + 4) return fail(JournalRead::kDamaged, "it is cut short");
    // The checksum is tested before the rules, so a torn file is called damaged, not foreign.
    const std::size_t body_end = file.size() - 4;
    if (Crc32(file.data(), body_end) != StoredCrc(file, body_end))
      return fail(JournalRead::kDamaged, "it is cut short or damaged");
    if (rules != kFirstRules) {
      return fail(JournalRead::kOtherRules,
                  "it was played under rules this version no longer "
                  "plays by (the first ones)");
    }
    if (const auto fault = ReadEvents(file, body_start, body_end, true, read))
      return fail(fault->verdict, fault->why);
    // as_written stays false here, which makes the keeper write the journal afresh in the second
    // form.
    read.verdict = JournalRead::kGood;
    return read;
  }

  if (file.compare(0, sizeof kForm - 1, kForm) != 0) {
    return fail(JournalRead::kOtherRules, "it is of a form this version does not know (" +
                                              Quoted(file.substr(0, line_end), kMaxRulesBytes) +
                                              ")");
  }
  const std::string played = file.substr(sizeof kForm - 1, line_end - (sizeof kForm - 1));
  if (played != rules) {
    return fail(JournalRead::kOtherRules, "it was played under other rules (" +
                                              Quoted(played, kMaxRulesBytes) + ") than these (" +
                                              Quoted(rules, kMaxRulesBytes) + ")");
  }
  // Starts from the header with its newline, just as JournalFile does.
  std::uint32_t crc = Crc32(file.data(), body_start);
  std::size_t pos = body_start;
  read.as_written = true;
  while (pos < file.size()) {
    const std::size_t chunk_start = pos;
    std::uint64_t length = 0;
    const bool counted = ReadNumber(file, pos, file.size(), length);
    if (!counted || length == 0 || length > kMaxChunkBytes) {
      // A length cut short, or zeros where the last chunk was being written, is a kill's: the
      // chunks before it stand.
      if ((!counted && pos == file.size()) || ZerosFrom(file, chunk_start)) {
        read.as_written = false;
        break;
      }
      return fail(JournalRead::kDamaged, "it is damaged");
    }
    // The 4 is the chunk's CRC: with 10 bytes left, a length of 7 needs 11 and counts as cut
    // short.
    if (length + 4 > file.size() - pos) {
      read.as_written = false;  // the last chunk cut short
      break;
    }
    const std::size_t events_end = pos + static_cast<std::size_t>(length);
    // Begins at chunk_start, not pos, because the length's own bytes are covered too.
    const std::uint32_t chunk_crc = Crc32(file.data() + chunk_start, events_end - chunk_start, crc);
    if (chunk_crc != StoredCrc(file, events_end)) {
      // A mismatch is forgiven only in a chunk that ends exactly where the file does. With more
      // bytes after it, it cannot be the write that was interrupted.
      if (events_end + 4 == file.size()) {
        read.as_written = false;  // the last chunk not all on the disk
        break;
      }
      return fail(JournalRead::kDamaged, "it is damaged");
    }
    // These bytes have passed their CRC, so a fault in them refuses the whole journal, even in the
    // last chunk.
    if (const auto fault = ReadEvents(file, pos, events_end, false, read))
      return fail(fault->verdict, fault->why);
    // Moves on only past a chunk that was accepted, so read.crc ends as the CRC after the last
    // whole one. A file of just the header is good, with no chunks and the header's CRC.
    crc = chunk_crc;
    pos = events_end + 4;
    ++read.chunks;
  }
  read.crc = crc;
  read.verdict = JournalRead::kGood;
  return read;
}

}  // namespace screen
