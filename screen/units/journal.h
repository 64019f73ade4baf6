// The journal of a game: what each read and each poll of a key gave the program since the game
// began. The program does the same given the same keys, so the journal brings a game back to
// where it was left. Free of any platform: this is the journal's form, as bytes.
//
// A journal file is a header line naming its form and the rules the game was played under,
// then one chunk for each prompt the program waited at: the events since the prompt before,
// each chunk its own length (LEB128), its events and a CRC-32 of the whole file up to its end.
// A chunk is only ever added at the end, so keeping a prompt costs what that prompt added.
// Events:
//   'R' LENGTH KEY   a read gave the key (LENGTH bytes, LENGTH in LEB128: any text at all)
//   'P' LENGTH KEY   a poll gave the key
//   'E' COUNT        COUNT polls in a row gave nothing (COUNT in LEB128, 1 or more)
//
// The first form (a header naming the program's version, events with one UTF-8 character a key,
// one CRC-32 at the end) is still read: every game kept in it was played under the first rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screen {

struct JournalEvent {
  enum Kind : std::uint8_t { kRead, kPolled, kEmpty };
  Kind kind = kRead;
  std::string key;          // kRead, kPolled: one key
  std::uint32_t count = 0;  // kEmpty: how many polls in a row gave nothing
};

// The events of a journal as read back, held small: a few bytes an event, every key's bytes
// in one text, so that a long game's journal costs its playback no allocation per event.
class JournalEvents {
 public:
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  JournalEvent::Kind kind(std::size_t i) const { return items_[i].kind; }
  // kRead, kPolled: the key, which holds until an event is added.
  std::string_view key(std::size_t i) const {
    return std::string_view(keys_).substr(items_[i].value, items_[i].length);
  }
  // kEmpty: how many polls in a row gave nothing.
  std::uint32_t count(std::size_t i) const { return items_[i].value; }
  // The whole event, its key copied.
  JournalEvent operator[](std::size_t i) const {
    return JournalEvent{kind(i),
                        kind(i) == JournalEvent::kEmpty ? std::string() : std::string(key(i)),
                        kind(i) == JournalEvent::kEmpty ? count(i) : 0};
  }

  void AddKey(JournalEvent::Kind kind, std::string_view key);
  void AddEmpty(std::uint32_t count) { items_.push_back(Item{count, 0, JournalEvent::kEmpty}); }
  void clear() {
    items_.clear();
    keys_.clear();
  }
  void shrink_to_fit() {
    items_.shrink_to_fit();
    keys_.shrink_to_fit();
  }

 private:
  struct Item {
    std::uint32_t value;   // where the key begins in keys_, or the count
    std::uint16_t length;  // the key's length
    JournalEvent::Kind kind;
  };
  std::vector<Item> items_;
  std::string keys_;
};

// The bounds of a journal. The keeper never writes past them, so every journal it writes is
// read back; a journal beyond them was written by no one who keeps to them.
inline constexpr std::size_t kMaxJournalBytes = std::size_t{32} << 20;
// Reads and polls a journal may play back (an empty run counts each poll): a bound of work,
// which no load of the machine can trip as a clock could.
inline constexpr std::uint64_t kMaxPlayback = 2000000;
inline constexpr std::size_t kMaxKeyBytes = 1024;
inline constexpr std::size_t kMaxChunkBytes = std::size_t{1} << 20;
inline constexpr std::uint32_t kMaxEmptyRun = std::uint32_t{1} << 24;
inline constexpr std::size_t kMaxRulesBytes = 100;

// The rules every journal of the first form was played under.
inline constexpr char kFirstRules[] = "karometteran 1";

// The CRC-32 (IEEE) of the bytes, continued from an earlier crc of the bytes before them.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

// Appends one event's bytes.
void AppendEvent(std::string& events, const JournalEvent& event);

// What playing the event back costs, counted against kMaxPlayback.
std::uint64_t PlaybackCost(const JournalEvent& event);

// The first line of every journal of these rules.
std::string JournalHeader(const std::string& rules);

// One prompt's events (AppendEvent's bytes, not empty) as the chunk that follows a journal
// whose bytes so far have this CRC; the CRC becomes that of the journal with the chunk.
std::string JournalChunk(const std::string& events, std::uint32_t& crc);

// A whole journal, each element of chunks one prompt's events.
std::string JournalFile(const std::string& rules, const std::vector<std::string>& chunks);

// What a journal file held.
struct JournalRead {
  enum Verdict {
    kGood,
    kOtherRules,  // played under other rules than these
    kDamaged,     // torn before its first chunk, corrupted, or no journal at all
    kHostile,     // well formed, but beyond the bounds (too long, a key too long)
  };
  Verdict verdict = kDamaged;
  std::string why;       // for all but kGood: one line for the player
  JournalEvents events;  // kGood: the events
  // kGood: whether the file is exactly as this form writes it and may be added to. A last
  // chunk cut short (a kill while it was written) or the first form is read up to where it is
  // whole, and must be written afresh before anything is added.
  bool as_written = false;
  std::uint64_t cost = 0;  // kGood: what the events cost to play back
  std::uint32_t crc = 0;   // kGood and as_written: the CRC the next chunk continues
  std::size_t chunks = 0;  // kGood and as_written: how many chunks the file holds
};

// Reads a journal file for a game of these rules; never throws, whatever the bytes.
JournalRead ReadJournal(const std::string& file, const std::string& rules);

}  // namespace screen
