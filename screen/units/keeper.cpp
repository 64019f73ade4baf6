#include "screen/units/keeper.h"

#include <chrono>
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
        const std::uint8_t colour = model.Pixel(x, y);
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
        if (model.Pixel(x, y) != run->colour) return false;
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
  Keeper(Backend& live, JournalStore& store, const KeepSettings& keep)
      : live_(live), store_(store), identity_(keep.identity), kept_(keep.fresh) {}

  // Plays these events back before the live backend takes over.
  void Resume(JournalRead read) {
    events_ = std::move(read.events);
    body_ = std::move(read.body);
    cursor_ = 0;
    left_in_run_ = 0;
    replaying_ = true;
    kept_ = true;
    g_unseen = true;
    started_ = std::chrono::steady_clock::now();
  }

  // Begins afresh: nothing played back, nothing journaled, nothing kept.
  void Fresh() {
    events_.clear();
    body_.clear();
    pending_.clear();
    replaying_ = false;
    g_unseen = false;
    kept_ = false;
    first_.reset();
    polled_ = false;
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
      if (cursor_ == events_.size()) {
        HandOver();
      } else {
        const JournalEvent& event = events_[cursor_];
        if (event.kind != JournalEvent::kRead) throw Refused{"it does not follow the game"};
        ++cursor_;
        CheckTime();
        return event.key;
      }
    }
    Commit();
    std::string key = Live([&] { return live_.ReadKey(); });
    pending_.push_back(JournalEvent{JournalEvent::kRead, key, 0});
    return key;
  }

  std::string PollKey() override {
    if (replaying_) {
      if (cursor_ == events_.size()) throw Refused{"it ends in the middle of a pause"};
      const JournalEvent& event = events_[cursor_];
      if ((++polls_ & 1023) == 0) CheckTime();
      if (event.kind == JournalEvent::kPolled) {
        ++cursor_;
        return event.key;
      }
      if (event.kind != JournalEvent::kEmpty) throw Refused{"it does not follow the game"};
      if (left_in_run_ == 0) left_in_run_ = event.count;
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
      pending_.push_back(JournalEvent{JournalEvent::kPolled, key, 0});
    } else if (!same_wait) {
      if (!pending_.empty() && pending_.back().kind == JournalEvent::kEmpty &&
          pending_.back().count < kMaxEmptyRun) {
        ++pending_.back().count;
      } else {
        pending_.push_back(JournalEvent{JournalEvent::kEmpty, std::string(), 1});
      }
    }
    return key;
  }

  void Beep() override {
    if (!replaying_) live_.Beep();
  }

  void Begin() override { live_.Begin(); }

  // The game so far, stored if it changed since it was last.
  void Commit() {
    if (keep_nothing_) return;
    bool changed = !pending_.empty();
    if (changed && first_ && first_->Shows(TheModel())) {
      // The program shows what it showed at its first prompt: it is where it began (the game's
      // disk-count prompt, whose answer replaces all that came before), and a journal from
      // here on brings it back as well as the whole would.
      body_.clear();
      pending_.clear();
    }
    for (const JournalEvent& event : pending_)
      AppendEvent(body_, event);
    pending_.clear();
    if (body_.empty()) {
      if (kept_) store_.Forget();
      kept_ = false;
    } else if (changed || !kept_) {
      store_.Save(JournalFile(identity_, body_));
      kept_ = true;
    }
  }

 private:
  // The journal is played back: the live backend takes the program from here, its clock begun
  // afresh, for the time it took to come back is owed to nothing.
  void HandOver() {
    replaying_ = false;
    g_unseen = false;
    events_.clear();
    events_.shrink_to_fit();
    live_.Begin();
    g_service_due = 0;
  }

  void CheckTime() {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
    if (spent.count() > kMaxResumeSeconds) throw Refused{"playing it back took too long"};
  }

  Backend& live_;
  JournalStore& store_;
  std::string identity_;
  std::vector<JournalEvent> events_;  // to play back
  std::size_t cursor_ = 0;
  std::uint32_t left_in_run_ = 0;
  std::uint64_t polls_ = 0;
  bool replaying_ = false;
  std::chrono::steady_clock::time_point started_;
  std::string body_;                   // the events up to the last prompt
  bool kept_ = false;                  // whether the store may hold a journal
  std::vector<JournalEvent> pending_;  // since the last prompt
  std::optional<ScreenPrint> first_;   // the screen at the first prompt
  bool polled_ = false;
  std::uint64_t last_poll_ = 0;
  bool closed_ = false;
  bool keep_nothing_ = false;
};

void Say(const char* who, const std::string& line) {
  if (who != nullptr) {
    std::fprintf(stderr, "%s: %s\n", who, line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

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
  Keeper keeper(live, store, keep);
  std::string file;
  if (!keep.fresh && store.Load(file)) {
    JournalRead read = ReadJournal(file, keep.identity);
    if (read.verdict == JournalRead::kGood) {
      keeper.Resume(std::move(read));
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
  if (for_good && !keeper.keeping_nothing()) store.Forget();
  if (installed) InstallBackend(&live);
  return status;
}

}  // namespace screen
