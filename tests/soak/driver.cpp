/*
 * Gives keys to a Session and compares where it stops, and the game state it leaves, with a
 * prediction worked out from the state before the keys. Type runs the loop: it starts a run when
 * there is none or the last one ended, and passes single keys to TypeOne and a replay's keys to
 * TypeReplay. Both send keys through GiveKeys, find the new prompt with Locate, update where_ and
 * end with Check, which relies on where_ being current. IDS, IDO and EN live outside the class and
 * change as keys are typed, so whatever a comparison needs must be copied first.
 */
#include "tests/soak/driver.h"

#include <exception>
#include <sstream>

#include "game/game.h"
#include "game/state.h"
#include "screen/screen.h"
#include "screen/units/keys.h"

namespace soak {

using namespace puzzle;

namespace {

using screen::testing::Session;
using screen::testing::State;

// The number a key gives: a digit its value, every other key 0.
int Value(const std::string& key) {
  // Only one-byte keys can give a value, so a full-width digit, three bytes in UTF-8, gives 0.
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

// The prompt block: the source prompt always, the destination prompt only while a disk is
// lifted (the next move entry blanks it).
std::string CheckPrompts(const Session& s, bool at_source) {
  const auto [column, row] = kSourcePromptAt;
  for (int i = 0; i < 5; ++i)
    if (s.Text(column, row + i, 14).rfind(kSourcePrompt[i], 0) != 0)
      return "row " + std::to_string(row + i) + " shows \"" + s.Row(row + i) + "\" at a prompt";
  const auto [dcolumn, drow] = kDestinationPromptAt;
  for (int i = 0; i < 4; ++i) {
    const std::string shown = s.Text(dcolumn, drow + i, 14);
    const bool blank = shown.find_first_not_of(' ') == std::string::npos;
    if (at_source ? !blank : shown.rfind(kDestinationPrompt[i], 0) != 0)
      return "row " + std::to_string(drow + i) + " shows \"" + s.Row(drow + i) + "\" at " +
             (at_source ? "the source prompt" : "the destination prompt");
  }
  return "";
}

}  // namespace

const char* Name(Where where) {
  switch (where) {
    case Where::kCountPrompt:
      return "the disk-count prompt";
    case Where::kSourcePrompt:
      return "the source prompt";
    case Where::kDestinationPrompt:
      return "the destination prompt";
    case Where::kReplayPause:
      return "a replay pause";
    case Where::kEnded:
      return "the end";
  }
  return "?";
}

std::vector<std::string> SplitKeys(const std::string& keys) {
  const std::deque<std::string> split = screen::KeysForText(keys);
  return {split.begin(), split.end()};
}

// A replay in progress, followed key by key: which step polls next, whether it is paused, and
// what the program must show when it ends.
struct Driver::Replay {
  int steps = 0;  // the log's length when the replay began: the step limit
  int step = 1;   // the step whose poll comes next
  bool paused = false;
  bool done = false;
  int stopped_at = 0;  // the step the return key stopped, 0 when it was not stopped
  Position before;
  std::vector<Move> log;

  // How many of keys[from...] the replay takes; afterwards `done` tells whether it has ended
  // (or will end without taking more keys), else it waits paused for a space.
  std::size_t Consume(const std::vector<std::string>& keys, std::size_t from, Counts& counts) {
    // Works out the polls without touching the program. With steps at 3 and the keys space, space,
    // x, x, the first space pauses step 1, the second resumes and moves to step 2, and each x
    // plays one step; step reaches 4, done is set and 4 is returned.
    std::size_t i = from;
    while (!done) {
      if (paused) {
        // Out of keys during a pause, done stays false, and a later call goes on from this same
        // state.
        if (i == keys.size()) break;
        // Only a space ends the pause; other keys, Return included, are used up without advancing
        // the step.
        if (keys[i++] == " ") {
          paused = false;
          done = ++step > steps;
        }
        continue;
      }
      if (i == keys.size()) {  // the polls of the remaining steps find nothing
        done = true;
        break;
      }
      const std::string& key = keys[i++];
      if (key == "\r") {
        // The step is not advanced, so stopped_at is the step that was polling, from 1 to steps.
        stopped_at = step;
        done = true;
      } else if (key == " ") {
        paused = true;
        ++counts.paused;
      } else {
        done = ++step > steps;
      }
    }
    return i - from;
  }
};

Driver::Driver(int replay_limit) : replay_limit_(replay_limit) {}

// Defined here because unique_ptr needs the complete Replay to delete it, and the header only
// declares that type.
Driver::~Driver() = default;

void Driver::StartRun() {
  session_.reset();  // the old session first: it uninstalls its backend when it goes
  session_ = std::make_unique<Session>();
  replay_.reset();
  congratulated_ = false;
  script_.clear();
  ++counts_.runs;
  session_->Start($BAS_MAIN);
}

// Turns the session's state, and the cursor position when it waits for a key, into a Where; a
// non-empty result is a failure.
std::string Driver::Locate(Where& where) {
  const Session& s = *session_;
  switch (s.state()) {
    case State::kEnded:
      where = Where::kEnded;
      return "";
    case State::kIdle:
      where = Where::kReplayPause;
      // A pause is accepted only while replay_ is set, so TypeReplay creates it before giving keys
      // and releases it only after Locate.
      return replay_ ? "" : "the program polls for keys outside a replay pause";
    case State::kWaiting: {
      const int column = s.model().column(), row = s.model().row();
      if (column == 75 && row == 10) {
        where = Where::kSourcePrompt;
      } else if (column == 75 && row == 16) {
        where = Where::kDestinationPrompt;
      } else if (column == 0 && row == 3) {
        where = Where::kCountPrompt;
      } else {
        return "the program waits for a key at column " + std::to_string(column) + ", row " +
               std::to_string(row);
      }
      return "";
    }
    case State::kReturned:
      return "the main routine returned";
    case State::kNotStarted:
      break;
  }
  return "the program did not start";
}

std::string Driver::Check() {
  ++counts_.checks;
  const Session& s = *session_;
  switch (where_) {
    case Where::kSourcePrompt: {
      if (std::string why = CheckAtSourcePrompt(); !why.empty()) return why;
      counts_.longest_log = std::max(counts_.longest_log, N(IDS));
      if (std::string why = CheckPrompts(s, true); !why.empty()) return why;
      // The flag must already be set when Check runs on a solved position, or a rightful
      // congratulation fails here.
      if (!congratulated_ &&
          s.Text(kCongratulationAt.column, kCongratulationAt.row, 12).rfind("おめでとう", 0) == 0)
        return "a congratulation shows on an unsolved position: " + Describe(Current());
      // No disk is lifted, hence pole 0, and the number shown belongs to the coming move: 4 when 3
      // moves are logged.
      return CheckPicture(s.model(), 0, N(IDS) + 1);
    }
    case Where::kDestinationPrompt: {
      if (std::string why = CheckAtDestinationPrompt(); !why.empty()) return why;
      if (std::string why = CheckPrompts(s, false); !why.empty()) return why;
      // The pending move is already counted, so no 1 is added: lifting a disk after 3 moves makes
      // IDS 4 and 4 stays on show.
      return CheckPicture(s.model(), N(IDO[N(IDS)][0]), N(IDS));
    }
    case Where::kCountPrompt: {
      const std::string prompt = "円盤の数を入力して！（２から５枚）?";
      if (s.Text(40, 2, 35) != prompt)
        return "row 2 shows \"" + s.Row(2) + "\" at the count prompt";
      return "";
    }
    case Where::kEnded: {
      for (int row = 0; row < screen::kRows; ++row)
        if (!s.Row(row).empty()) return "text left on the screen after the end: " + s.Row(row);
      for (int y = 0; y < screen::kHeight; y += 7)
        for (int x = 0; x < screen::kWidth; x += 7)
          if (s.GraphicsPixel(x, y) != 0) return "graphics left on the screen after the end";
      return "";
    }
    case Where::kReplayPause:
      return "";
  }
  return "";
}

// Joins the keys from index from up to, but not including, to and types them in one call. An
// exception from the program becomes a failure text, so callers handle it like a failed check.
std::string Driver::GiveKeys(const std::vector<std::string>& keys, std::size_t from,
                             std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i)
    text += keys[i];
  try {
    session_->Type(text);
  } catch (const std::exception& e) {
    return std::string("the program threw: ") + e.what();
  } catch (...) {
    return "the program threw something";
  }
  counts_.keys += to - from;
  script_ += text;
  return "";
}

std::string Driver::Type(const std::string& text) {
  if (!failure_.empty()) return failure_;
  const std::vector<std::string> keys = SplitKeys(text);
  for (std::size_t next = 0; next < keys.size() && failure_.empty();) {
    // Starting a run uses up no key: after a 9 has ended the program, the next key starts a run
    // and then goes to its count prompt.
    if (!session_ || where_ == Where::kEnded) {
      StartRun();
      if (std::string why = Locate(where_); !why.empty()) {
        failure_ = why;
      } else if (where_ != Where::kCountPrompt) {
        failure_ = std::string("a new run begins at ") + Name(where_);
      } else {
        failure_ = Check();
      }
      if (!failure_.empty()) break;
    }
    // With an empty log a 5 starts no replay; it goes to TypeOne, which expects it to change
    // nothing.
    const bool replay = where_ == Where::kReplayPause ||
                        (where_ == Where::kSourcePrompt && Value(keys[next]) == 5 && IDS >= 1);
    if (replay) {
      failure_ = TypeReplay(keys, next);
    } else {
      failure_ = TypeOne(keys[next++]);
    }
  }
  return failure_;
}

// Lets Consume predict how many keys the replay takes, gives exactly those and checks where the
// program stops. A replay left paused stays in replay_, and the next call resumes it without
// another 5.
std::string Driver::TypeReplay(const std::vector<std::string>& keys, std::size_t& next) {
  const std::size_t first = next;
  if (!replay_) {
    if (N(IDS) > replay_limit_) {  // too long to replay here: the key is left out
      ++counts_.skipped;
      ++next;
      return "";
    }
    replay_ = std::make_unique<Replay>();
    replay_->steps = N(IDS);
    replay_->before = Current();
    replay_->log = LoggedMoves(N(IDS));
    ++counts_.replays;
    ++next;  // the 5 itself
  }
  Replay& r = *replay_;
  next += r.Consume(keys, next, counts_);
  if (std::string why = GiveKeys(keys, first, next); !why.empty()) return why;
  Where now = Where::kEnded;
  if (std::string why = Locate(now); !why.empty()) return why;
  const Where want = r.done ? Where::kSourcePrompt : Where::kReplayPause;
  if (now != want)
    return std::string("a replay leads to ") + Name(now) + " where " + Name(want) + " belongs";
  where_ = now;
  if (!r.done) return Check();

  // A stopped replay must cut the log to the step it stopped at: stopped at step 3 of 8 it leaves
  // 3 moves, played to the end all 8.
  const int ids = r.stopped_at > 0 ? r.stopped_at : r.steps;
  // Empties replay_ for every return below, while ended keeps the object alive because r still
  // refers to it.
  const std::unique_ptr<Replay> ended = std::move(replay_);
  if (N(IDS) != ids)
    return "after a replay of " + std::to_string(r.steps) + " moves" +
           (r.stopped_at ? " stopped at step " + std::to_string(r.stopped_at) : "") +
           " the log holds " + std::to_string(N(IDS)) + " moves, not " + std::to_string(ids);
  const std::vector<Move> kept(r.log.begin(), r.log.begin() + ids);
  if (LoggedMoves(ids) != kept)
    return "a replay changed the log:" + Describe(LoggedMoves(ids)) + " was" + Describe(kept);
  // Only a full replay must return to the earlier position; for a stopped one, Check compares the
  // poles with the deal plus the shortened log.
  if (r.stopped_at == 0 && Current() != r.before)
    return "a replay ends in " + Describe(Current()) + ", not in the position before it " +
           Describe(r.before);
  if (r.stopped_at > 0) ++counts_.stopped;
  counts_.replay_steps += ids;
  // The replay redrew the board and ends with the completion check.
  congratulated_ = Solved(Current(), N(EN));
  if (congratulated_) {
    if (session_->Text(kCongratulationAt.column, kCongratulationAt.row, 40)
            .rfind(Congratulation(N(IDS)), 0) != 0)
      return "a replay ending solved shows \"" + session_->Row(5) + "\" on row 5";
  }
  // The message bar is gone, its text too.
  if (session_->GraphicsPixel(51, 366) != 9 || session_->GraphicsPixel(429, 384) != 9 ||
      session_->Text(8, 22, 44).find_first_not_of(' ') != std::string::npos)
    return "the replay's message bar is still there: \"" + session_->Row(22) + "\"";
  return Check();
}

std::string Driver::TypeOne(const std::string& key) {
  const Where was = where_;
  const Position before = Current();
  const int ids = N(IDS);
  // Row ids holds the unfinished move. The Check at the previous stop made sure that its source is
  // a pole from 1 to 3 with disks on it.
  const int pending_from = was == Where::kDestinationPrompt ? N(IDO[ids][0]) : 0;
  // Counts finished moves only: with a disk lifted and IDS at 4, this is 3.
  const int complete = was == Where::kDestinationPrompt ? ids - 1 : ids;
  const std::vector<Move> log = LoggedMoves(complete);
  const int v = Value(key);

  if (std::string why = GiveKeys({key}, 0, 1); !why.empty()) return why;
  Where now = Where::kEnded;
  if (std::string why = Locate(now); !why.empty()) return why;

  // What the key must do.
  Where want = was;
  Position position = before;  // the position it must leave
  int want_ids = ids;
  bool completion = false;  // whether the completion check runs
  bool new_deal = false;
  switch (was) {
    case Where::kCountPrompt:
      if (v >= 2 && v <= 5) {
        want = Where::kSourcePrompt;
        position = Dealt(v);
        want_ids = 0;
        new_deal = true;
        ++counts_.deals;
      }
      break;
    case Where::kSourcePrompt:
      // Lifting counts the pending move at once but leaves the position unchanged, since the disk
      // stays on its pole in the state until it is placed.
      if (v >= 1 && v <= 3 && !before[v].empty()) {
        want = Where::kDestinationPrompt;
        want_ids = ids + 1;
      } else if (v == 4) {
        completion = true;
      } else if (v == 6 && ids >= 1) {
        // The expected position is rebuilt from the deal instead of reversing the last move: with
        // ids at 3, log[0] and log[1] are applied.
        position = Dealt(N(EN));
        for (int n = 0; n < ids - 1; ++n)
          Apply(position, log[n].from, log[n].to);
        want_ids = ids - 1;
        ++counts_.undos;
      } else if (v == 7) {
        position = Dealt(N(EN));
        want_ids = 0;
        new_deal = true;
        ++counts_.deals;
      } else if (v == 8) {
        want = Where::kCountPrompt;
      } else if (v == 9) {
        want = Where::kEnded;
      }
      break;
    case Where::kDestinationPrompt:
      // Value also gives 0 for keys that are no digit, so a letter or a space must put the disk
      // back too.
      if (v == 0) {
        want = Where::kSourcePrompt;
        want_ids = ids - 1;
        completion = true;
        ++counts_.putbacks;
      } else if (v >= 1 && v <= 3 && v != pending_from) {
        Position after = before;
        if (Allowed(after, pending_from, v)) {
          Apply(after, pending_from, v);
          want = Where::kSourcePrompt;
          position = after;
          completion = true;
          ++counts_.moves;
        } else {
          ++counts_.refused;
        }
      }
      break;
    case Where::kReplayPause:
    case Where::kEnded:
      return "a key was given outside a prompt";
  }

  const std::string key_name = key == "\r" ? "Return" : "\"" + key + "\"";
  if (now != want)
    return "the key " + key_name + " at " + Name(was) + " leads to " + Name(now) + ", not to " +
           Name(want);
  where_ = now;
  if (now == Where::kCountPrompt) congratulated_ = false;  // command 8 drew the board afresh
  if (now == Where::kEnded || now == Where::kCountPrompt) return Check();
  if (N(IDS) != want_ids)
    return "the key " + key_name + " at " + Name(was) + " leaves " + std::to_string(N(IDS)) +
           " moves in the log, not " + std::to_string(want_ids);
  if (Current() != position)
    return "the key " + key_name + " at " + Name(was) + " leaves " + Describe(Current()) +
           ", not " + Describe(position);
  if (!new_deal) {
    // Covers the moves present both before and after the key: an undo from 5 moves compares 4, a
    // put-back with IDS at 4 compares 3.
    const int keep = std::min(complete, N(IDS));
    const std::vector<Move> kept(log.begin(), log.begin() + keep);
    if (LoggedMoves(keep) != kept)
      return "the key " + key_name + " at " + Name(was) +
             " changed logged moves:" + Describe(LoggedMoves(keep)) + " was" + Describe(kept);
  }
  // The placement completes the row that was pending. Its code is taken from the copy made before
  // the key, when the disk still topped its source pole.
  if (was == Where::kDestinationPrompt && now == Where::kSourcePrompt && v != 0) {
    const Move row = LoggedMoves(ids).back();
    const Move want_row{pending_from, v, before[pending_from].back()};
    if (row != want_row)
      return "move " + std::to_string(ids) + " is logged as" + Describe({row}) + ", not" +
             Describe({want_row});
  }
  if (new_deal) congratulated_ = false;  // the board was drawn afresh
  // The flag then outlasts further moves, until a replay, a new deal, the count prompt or a new
  // run sets it again.
  if (completion && Solved(position, N(EN))) {
    ++counts_.solved;
    congratulated_ = true;
    if (session_->Text(kCongratulationAt.column, kCongratulationAt.row, 40)
            .rfind(Congratulation(N(IDS)), 0) != 0)
      return "a solved position shows \"" + session_->Row(5) + "\" on row 5";
  }
  return Check();
}

}  // namespace soak
