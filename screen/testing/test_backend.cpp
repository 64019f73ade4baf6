// The scripted backend: keys come from the test, the screen is only the model, nothing is
// paced.
#include <limits>
#include <utility>
#include <vector>

#include "screen/screen.h"
#include "screen/testing/png.h"
#include "screen/testing/testing.h"
#include "screen/units/hint_key.h"
#include "screen/units/keys.h"

namespace screen::testing {

Session::Session() : model_(TheModel()) {
  InstallBackend(this);  // a refused session leaves the live one's screen alone
}

// A program stopped inside YieldToTest can only leave by being given the turn, so closing_ and
// program_turn_ are set together under the lock; the program then wakes, throws ProgramEnd and
// unwinds. Without that, join would wait for ever.
Session::~Session() {
  if (program_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      program_turn_ = true;
    }
    turn_.notify_all();
    program_.join();
  }
  InstallBackend(nullptr);
}

void Session::Start(std::function<void()> routine) {
  std::unique_lock lock(mutex_);
  program_turn_ = true;
  // The new thread cannot get past its first lock until RunUntilStopped waits and so lets go of
  // mutex_, which Start still holds.
  program_ = std::thread([this, routine = std::move(routine)] {
    State end = State::kReturned;
    try {
      {
        std::unique_lock start(mutex_);
        turn_.wait(start, [this] { return program_turn_; });
      }
      if (!closing_) routine();
    } catch (const ProgramEnd&) {
      end = State::kEnded;
    } catch (...) {
      // An exception other than ProgramEnd leaves end at kReturned, so later keys are queued but
      // give no turn.
      failure_ = std::current_exception();
    }
    std::lock_guard done(mutex_);
    if (!closing_) state_ = end;
    program_turn_ = false;
    turn_.notify_all();
  });
  RunUntilStopped(lock);
}

void Session::Type(const std::string& keys) {
  std::unique_lock lock(mutex_);
  for (auto& key : KeysForText(keys))
    keys_.push_back(std::move(key));
  // In any other state the keys only queue: those typed before Start are there for the routine's
  // first reads.
  if (state_ == State::kWaiting || state_ == State::kIdle) {
    program_turn_ = true;
    turn_.notify_all();
    RunUntilStopped(lock);
  }
}

void Session::Press(const std::string& key) {
  std::unique_lock lock(mutex_);
  keys_.push_back(key);
  if (state_ == State::kWaiting || state_ == State::kIdle) {
    program_turn_ = true;
    turn_.notify_all();
    RunUntilStopped(lock);
  }
}

void Session::SetHint(Hint hint) {
  std::lock_guard lock(mutex_);
  hint_ = hint;
}

void Session::RunUntilStopped(std::unique_lock<std::mutex>& lock) {
  turn_.wait(lock, [this] { return !program_turn_; });
  // The program's exception surfaces on the test's thread; the exchange clears it, so it is thrown
  // once.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Session::YieldToTest(State why, std::unique_lock<std::mutex>& lock) {
  state_ = why;
  program_turn_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return program_turn_; });
  if (closing_) throw ProgramEnd{0};
}

std::string Session::Text(int column, int row, int columns) const {
  std::string text;
  for (int c = column; c < column + columns && c < kColumns; ++c) {
    const Cell& cell = CellAt(c, row);
    // With a character's halves in columns 4 and 5, a run from 4 takes only column 4's text, while
    // a run that begins at 5 still takes column 5's.
    if (cell.part != Cell::kRight || c == column) AppendUtf8(text, cell.ch);
  }
  return text;
}

std::uint64_t Session::statements() const {
  return g_statements;
}

bool Session::WritePng(const std::string& path) const {
  return WriteScreenPng(path, model());
}

void Session::Service() {
  g_service_due = std::numeric_limits<std::uint64_t>::max();
}

// Needs mutex_ held and keys_ not empty. The entry is used up even when the result is false.
bool Session::TakeKey(std::string& key) {
  key = std::move(keys_.front());
  keys_.pop_front();
  if (IsHintEntry(key)) key = HintKey(hint_, Reading::kWait, model_);
  return !key.empty();
}

std::string Session::ReadKey() {
  std::unique_lock lock(mutex_);
  std::string key;
  do {
    // Checked again after each turn, since Type with an empty string hands over the turn without a
    // key.
    while (keys_.empty())
      YieldToTest(State::kWaiting, lock);
  } while (!TakeKey(key));
  ++keys_read_;
  idle_.KeyTaken();
  return key;
}

std::string Session::PollKey() {
  std::unique_lock lock(mutex_);
  // The hint key types nothing where the program polls.
  const auto drop_hints = [this] {
    while (!keys_.empty() && IsHintEntry(keys_.front()))
      keys_.pop_front();
  };
  drop_hints();
  if (keys_.empty()) {
    // A program that only polls (a pause) would spin for ever on an empty script; after a long
    // run of idle polls, hand the turn back to the test.
    if (!idle_.Empty(g_statements)) return std::string();
    // Unlike ReadKey this yields at most once: a poll may come back empty, a read may not.
    YieldToTest(State::kIdle, lock);
    drop_hints();
    if (keys_.empty()) return std::string();
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  ++keys_read_;
  idle_.KeyTaken();
  return key;
}

void Session::Beep() {
  std::lock_guard lock(mutex_);
  // A beep after two keys read is marked 2; hint entries that typed nothing are not counted.
  beep_marks_.push_back(keys_read_);
}

std::string DecodeScript(const std::string& script) {
  std::string keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == 'r') {
      keys += '\r';
      // Skipping the second character keeps pairs apart: two backslashes and an r give a backslash
      // and an r, not Return. A lone backslash at the end stays as it is.
      ++i;
    } else if (script[i] == '\\' && i + 1 < script.size() && script[i + 1] == '\\') {
      keys += '\\';
      ++i;
    } else {
      keys += script[i];
    }
  }
  return keys;
}

}  // namespace screen::testing
