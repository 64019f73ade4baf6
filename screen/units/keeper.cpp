#include "screen/units/keeper.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "screen/backend.h"
#include "screen/model.h"
#include "screen/poll_loop.h"
#include "screen/screen.h"
#include "screen/units/journal.h"
#include "screen/unseen.h"

namespace screen {
namespace {

// Playing back was given up: the journal is no game this program plays.
struct Refused {
  std::string why;
};

void Say(const char* who, const std::string& line) {
  if (who != nullptr) {
    std::fprintf(stderr, "%s: %s\n", who, line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

// What a screen shows, with its text position and colour, held small: the text, and the picture
// as runs of one colour (a few kilobytes, where a copy of the model is nearly 300).
class ScreenPrint {
 public:
  explicit ScreenPrint(const Model& model)
      : column_(model.column()), row_(model.row()), colour_(model.colour()) {
    text_.reserve(static_cast<std::size_t>(kColumns) * kRows);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Cell& cell = model.At(column, row);
        text_.push_back(Letter{cell.ch, cell.colour, cell.part});
      }
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t colour = model.GraphicsPixel(x, y);
        if (runs_.empty() || runs_.back().colour != colour) runs_.push_back(Run{colour, 0});
        ++runs_.back().length;
      }
    }
    runs_.shrink_to_fit();
  }

  // Whether the model shows the same, with the same text position and colour.
  bool Shows(const Model& model) const {
    if (model.column() != column_ || model.row() != row_ || model.colour() != colour_) return false;
    std::size_t at = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column, ++at) {
        const Cell& cell = model.At(column, row);
        const Letter& letter = text_[at];
        if (cell.ch != letter.ch || cell.colour != letter.colour || cell.part != letter.part)
          return false;
      }
    }
    auto run = runs_.begin();
    std::uint32_t left = run->length;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (left == 0) left = (++run)->length;
        if (model.GraphicsPixel(x, y) != run->colour) return false;
        --left;
      }
    }
    return true;
  }

 private:
  struct Letter {
    char32_t ch;
    std::uint8_t colour;
    Cell::Part part;
  };
  struct Run {
    std::uint8_t colour;
    std::uint32_t length;
  };

  int column_, row_;
  std::uint8_t colour_;
  std::vector<Letter> text_;
  std::vector<Run> runs_;  // the picture's pixels row by row, never empty
};

class Keeper final : public Backend {
  // Calls the live backend; an end it throws is the window's, not the program's.
  template <typename Call>
  auto Live(Call call) {
    try {
      return call();
    } catch (const ProgramEnd&) {
      closed_ = true;
      throw;
    }
  }

 public:
  Keeper(Backend& live, JournalStore& store, const KeepSettings& keep, const char* who)
      : live_(live),
        store_(store),
        header_(JournalHeader(keep.rules)),
        who_(who),
        kept_(keep.fresh) {}

  // Plays these events back before the live backend takes over.
  void Resume(JournalRead read, std::size_t file_bytes) {
    events_ = std::move(read.events);
    cursor_ = 0;
    left_in_run_ = 0;
    replaying_ = true;
    kept_ = true;
    g_unseen = true;
    TheModel().Untracked();
    prompts_ = 0;
    chunk_begin_ = 0;
    cost_ = read.cost;
    if (read.as_written) {
      crc_ = read.crc;
      bytes_ = file_bytes;
      rewrite_ = false;
    } else {
      // Written afresh, chunk by chunk as it is played back, before anything is added.
      rebuilt_ = header_;
      crc_ = Crc32(rebuilt_.data(), rebuilt_.size());
      rewrite_ = true;
    }
  }

  // Begins afresh: nothing played back, nothing journaled, nothing kept.
  void Fresh() {
    events_.clear();
    chunk_.clear();
    chunk_cost_ = 0;
    replaying_ = false;
    g_unseen = false;
    TheModel().Tracked();
    kept_ = false;
    rewrite_ = false;
    rebuilt_.clear();
    chunks_ = 0;
    cost_ = 0;
    bytes_ = 0;
    first_.reset();
    deal_.reset();
    polled_ = false;
    prompts_ = 0;
    unchanged_ = 0;
    full_ = false;
  }

  // Stores nothing from now on: what the store holds stays as it is.
  void KeepNothing() { keep_nothing_ = true; }
  bool keeping_nothing() const { return keep_nothing_; }

  bool replaying() const { return replaying_; }
  // Whether the live backend ended the program (the window closed), not the program itself.
  bool closed() const { return closed_; }

  void Service() override {
    if (replaying_) {
      g_service_due = std::numeric_limits<std::uint64_t>::max();
      return;
    }
    Live([&] { live_.Service(); });
  }

  std::string ReadKey() override {
    if (!first_) first_.emplace(TheModel());
    if (replaying_) {
      PlayedBackTo();
      if (cursor_ == events_.size()) {
        HandOver();
      } else {
        if (events_.kind(cursor_) != JournalEvent::kRead)
          throw Refused{"it does not follow the game"};
        return std::string(events_.key(cursor_++));
      }
    }
    Commit();
    std::string key = Live([&] { return live_.ReadKey(); });
    Add(JournalEvent{JournalEvent::kRead, key, 0});
    return key;
  }

  std::string PollKey() override {
    if (replaying_) {
      if (cursor_ == events_.size()) throw Refused{"it ends in the middle of a pause"};
      const JournalEvent::Kind kind = events_.kind(cursor_);
      if (kind == JournalEvent::kPolled) return std::string(events_.key(cursor_++));
      if (kind != JournalEvent::kEmpty) throw Refused{"it does not follow the game"};
      if (left_in_run_ == 0) left_in_run_ = events_.count(cursor_);
      if (--left_in_run_ == 0) ++cursor_;
      return std::string();
    }
    const std::uint64_t at = g_statements;
    std::string key = Live([&] { return live_.PollKey(); });
    // A poll of a loop that only polls (SamePollLoop) is the same wait going on: how many of its
    // polls gave nothing changes nothing in a program waiting for a key, so only the key that
    // ends it is kept, and a long pause costs the journal nothing.
    const bool same_wait = polled_ && SamePollLoop(last_poll_, at);
    polled_ = true;
    last_poll_ = g_statements;
    if (!key.empty()) {
      Add(JournalEvent{JournalEvent::kPolled, key, 0});
    } else if (!same_wait) {
      if (empty_run_ > 0 && empty_run_ < kMaxEmptyRun) {
        ++empty_run_;
      } else {
        EndEmptyRun();
        empty_run_ = 1;
      }
    }
    return key;
  }

  void Beep() override {
    if (!replaying_) live_.Beep();
  }

  void Begin() override { live_.Begin(); }

  // Keeps the game at the prompt the program waits at: adds what came since the last one.
  void Commit() {
    EndEmptyRun();
    if (keep_nothing_) {
      chunk_.clear();
      return;
    }
    if (rewrite_) {
      // A journal played back that was not as this form writes it: written afresh, whole.
      if (chunks_ > 0) {
        store_.Replace(rebuilt_);
        bytes_ = rebuilt_.size();
      } else {
        store_.Forget();
      }
      rebuilt_.clear();
      rebuilt_.shrink_to_fit();
      rewrite_ = false;
    }
    // Nothing came since the last prompt; but a new game (fresh) forgets the kept one at once.
    if (chunk_.empty() && !(kept_ && chunks_ == 0)) return;
    const Model& now = TheModel();
    if (first_->Shows(now)) {
      // The program shows what it showed at its first prompt: it is where it began (the game's
      // disk-count prompt, whose answer replaces all that came before), and a journal from
      // here on brings it back as well as the whole would.
      if (kept_) store_.Forget();
      kept_ = false;
      chunks_ = 0;
      cost_ = 0;
      bytes_ = 0;
      deal_.reset();
      full_ = false;
      Done(now);
      return;
    }
    if (deal_ && chunks_ > 1 && deal_->Shows(now)) {
      // What the first deal showed, with no move (a new deal, or every move taken back): the
      // journal is the deal's again.
      StartWith(deal_events_, deal_cost_);
      full_ = false;
      Done(now);
      return;
    }
    if (full_) {
      Done(now);
      return;
    }
    if (Unchanged(now)) {
      // Refused or ignored keys: the program is where it was. Past a bound they are not kept,
      // so that a flood of them costs the journal nothing.
      if (++unchanged_ > kMaxUnchangedPrompts) {
        Done(now);
        return;
      }
    } else {
      unchanged_ = 0;
    }
    const std::size_t header = chunks_ == 0 ? header_.size() : 0;
    if (oversized_ || chunk_.size() > kMaxChunkBytes ||
        bytes_ + header + chunk_.size() + 9 > kMaxJournalBytes ||
        cost_ + chunk_cost_ > kMaxPlayback) {
      // Never a journal its reader refuses: the game is kept as it was up to here, until a
      // new deal or count begins the journal afresh.
      Say(who_,
          "the game has grown past what can be kept: from here on it is not kept, and "
          "the next start brings it back at an earlier prompt");
      full_ = true;
      Done(now);
      return;
    }
    if (chunks_ == 0) {
      StartWith(chunk_, chunk_cost_);
      deal_.emplace(now);
      deal_events_ = chunk_;
      deal_cost_ = chunk_cost_;
    } else {
      const std::string added = JournalChunk(chunk_, crc_);
      store_.Append(added);
      bytes_ += added.size();
      cost_ += chunk_cost_;
      ++chunks_;
    }
    Done(now);
  }

 private:
  void Add(const JournalEvent& event) {
    EndEmptyRun();
    if (event.key.size() > kMaxKeyBytes) oversized_ = true;  // no keyboard gives one
    AppendEvent(chunk_, event);
    chunk_cost_ += PlaybackCost(event);
  }
  void EndEmptyRun() {
    if (empty_run_ == 0) return;
    const std::uint32_t count = std::exchange(empty_run_, 0);
    AppendEvent(chunk_, JournalEvent{JournalEvent::kEmpty, std::string(), count});
    chunk_cost_ += count;
  }

  // The journal kept is one chunk of these events, in place of whatever it was.
  void StartWith(const std::string& events, std::uint64_t cost) {
    crc_ = Crc32(header_.data(), header_.size());
    const std::string file = header_ + JournalChunk(events, crc_);
    store_.Replace(file);
    kept_ = true;
    chunks_ = 1;
    cost_ = cost;
    bytes_ = file.size();
  }

  // The prompt is kept (or needs not be): what comes next is the next prompt's.
  void Done(const Model& now) {
    chunk_.clear();
    chunk_cost_ = 0;
    oversized_ = false;
    last_generation_ = now.generation();
    last_column_ = now.column();
    last_row_ = now.row();
    last_colour_ = now.colour();
  }

  // Whether the screen is just as at the last prompt: nothing was drawn that changed it.
  bool Unchanged(const Model& now) const {
    return now.generation() == last_generation_ && now.column() == last_column_ &&
           now.row() == last_row_ && now.colour() == last_colour_;
  }

  // A prompt reached while playing back: the first deal's, and the journal written afresh.
  void PlayedBackTo() {
    if (prompts_ == 1) {
      deal_.emplace(TheModel());
      deal_events_.clear();
      deal_cost_ = 0;
      for (std::size_t i = 0; i < cursor_; ++i) {
        AppendEvent(deal_events_, events_[i]);
        deal_cost_ += PlaybackCost(events_[i]);
      }
    }
    if (prompts_ > 0) {
      if (rewrite_ && cursor_ > chunk_begin_) {
        std::string events;
        for (std::size_t i = chunk_begin_; i < cursor_; ++i)
          AppendEvent(events, events_[i]);
        rebuilt_ += JournalChunk(events, crc_);
      }
      chunk_begin_ = cursor_;
      ++chunks_;
    }
    ++prompts_;
  }

  // The journal is played back: the live backend takes the program from here, its clock begun
  // afresh, for the time it took to come back is owed to nothing.
  void HandOver() {
    replaying_ = false;
    g_unseen = false;
    TheModel().Tracked();
    events_.clear();
    events_.shrink_to_fit();
    Done(TheModel());
    live_.Begin();
    g_service_due = 0;
  }

  Backend& live_;
  JournalStore& store_;
  const std::string header_;
  const char* who_;
  JournalEvents events_;  // to play back
  std::size_t cursor_ = 0;
  std::uint32_t left_in_run_ = 0;
  bool replaying_ = false;
  std::size_t prompts_ = 0;      // prompts reached while playing back
  std::size_t chunk_begin_ = 0;  // the first event of the prompt being played back
  bool rewrite_ = false;         // whether the journal played back must be written afresh
  std::string rebuilt_;          // rewrite_: the journal as this form writes it

  bool kept_ = false;       // whether the store may hold a journal
  std::size_t chunks_ = 0;  // the chunks of the journal kept (or being rebuilt)
  std::uint32_t crc_ = 0;   // the CRC the next chunk continues
  std::uint64_t cost_ = 0;  // what the journal kept costs to play back
  std::size_t bytes_ = 0;   // its length
  std::string chunk_;       // the events since the last prompt
  std::uint64_t chunk_cost_ = 0;
  std::uint32_t empty_run_ = 0;  // empty polls not yet added to chunk_

  std::optional<ScreenPrint> first_;  // the screen at the first prompt
  std::optional<ScreenPrint> deal_;   // the screen at the prompt after the first chunk
  std::string deal_events_;           // that chunk's events
  std::uint64_t deal_cost_ = 0;

  int unchanged_ = 0;  // prompts in a row that came back as they were
  std::uint64_t last_generation_ = 0;
  int last_column_ = -1, last_row_ = -1;
  std::uint8_t last_colour_ = 0;

  bool polled_ = false;
  std::uint64_t last_poll_ = 0;
  bool closed_ = false;
  bool keep_nothing_ = false;
  bool full_ = false;  // the journal reached its bounds: nothing is added until it begins afresh
  bool oversized_ = false;  // the events since the last prompt hold a key past kMaxKeyBytes
};

// Gives whether it was moved: one that stays in place must not be written over.
bool SetAside(const char* who, JournalStore& store, const std::string& why) {
  const std::string where = store.SetAside();
  Say(who, "the game kept from the last run cannot come back (" + why + "): " +
               (where.empty() ? std::string("it could not be moved aside, and is left as it is")
                              : "it was moved to " + where) +
               "; a new game begins");
  return !where.empty();
}

}  // namespace

int RunKept(Backend& live, void (*program)(), const char* who, JournalStore& store,
            const KeepSettings& keep) {
  const bool installed = InstalledBackend() == &live;
  if (installed) InstallBackend(nullptr);
  Keeper keeper(live, store, keep, who);
  std::string file;
  if (!keep.fresh && store.Load(file)) {
    JournalRead read = ReadJournal(file, keep.rules);
    if (read.verdict == JournalRead::kGood) {
      keeper.Resume(std::move(read), file.size());
      file.clear();
      file.shrink_to_fit();
    } else if (!SetAside(who, store, read.why)) {
      keeper.KeepNothing();
    }
  }
  int status = 0;
  bool for_good = false;
  for (;;) {
    // The keeper in front of the live backend, on a fresh screen.
    InstallBackend(&keeper);
    std::optional<std::string> refused;
    try {
      program();
      for_good = !keeper.replaying();
      if (keeper.replaying()) refused = "the game it holds ends before it";
    } catch (const Refused& why) {
      refused = why.why;
    } catch (const ProgramEnd& end) {
      status = end.status;
      for_good = !keeper.closed();
      if (keeper.replaying()) refused = "the game it holds ends before it";
    } catch (const std::exception& failure) {
      if (keeper.replaying()) {
        refused = std::string("the game failed in it: ") + failure.what();
      } else {
        Say(who, failure.what());
        status = 1;
      }
    }
    InstallBackend(nullptr);
    if (!refused) break;
    g_unseen = false;
    const bool moved = SetAside(who, store, *refused);
    keeper.Fresh();
    if (!moved) keeper.KeepNothing();
    status = 0;
    for_good = false;
  }
  g_unseen = false;
  TheModel().Tracked();
  if (for_good && !keeper.keeping_nothing()) store.Forget();
  if (installed) InstallBackend(&live);
  return status;
}

}  // namespace screen
