// The journal of a game: what each read and each poll of a key gave the program since the game
// began. The program does the same given the same keys, so the journal brings a game back to
// where it was left. Free of any platform: this is the journal's form, as bytes.
//
// A journal file is a header line naming the form and the program's version, the events, and a
// CRC-32 of all that came before it. Events:
//   'R' KEY     a read gave the key (its UTF-8 bytes, one character)
//   'P' KEY     a poll gave the key
//   'E' COUNT   COUNT polls in a row gave nothing (COUNT in LEB128, 1 or more)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace screen {

struct JournalEvent {
  enum Kind : std::uint8_t { kRead, kPolled, kEmpty };
  Kind kind = kRead;
  std::string key;          // kRead, kPolled: one key
  std::uint32_t count = 0;  // kEmpty: how many polls in a row gave nothing
};

// Bounds past which a journal is taken for hostile: no game of a player comes near them.
inline constexpr std::size_t kMaxJournalBytes = std::size_t{8} << 20;
inline constexpr std::uint32_t kMaxEmptyRun = std::uint32_t{1} << 24;
inline constexpr std::size_t kMaxJournalEvents = 200000;

// The CRC-32 (IEEE) of the bytes, continued from an earlier crc of the bytes before them.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

// Whether a key is one the keys can give: the text of a key table's row a journal may hold, or
// one printable character in UTF-8 as a typed character gives it (no full-width digit, which is
// the digit).
bool IsJournalKey(const std::string& key);

// Appends one event's bytes.
void AppendEvent(std::string& body, const JournalEvent& event);

// The first line of every journal of this program's version.
std::string JournalHeader(const std::string& identity);

// The whole file: header, body, CRC.
std::string JournalFile(const std::string& identity, const std::string& body);

// What a journal file held.
struct JournalRead {
  enum Verdict {
    kGood,
    kOtherVersion,  // written by another version of the program
    kDamaged,       // torn, corrupted or no journal at all
    kHostile,       // well formed, but beyond any game (too long, keys the table never gives)
  };
  Verdict verdict = kDamaged;
  std::string why;                   // for all but kGood: one line for the player
  std::string body;                  // kGood: the events' bytes
  std::vector<JournalEvent> events;  // kGood: the events
};

// Reads a journal file of this identity; never throws, whatever the bytes.
JournalRead ReadJournal(const std::string& file, const std::string& identity);

}  // namespace screen
