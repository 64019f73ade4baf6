// Test-only access to the runtime: run the program, or any single routine, on scripted keys, and
// read back what it left on the screen, how it beeped and whether it ended.
//
//   screen::testing::Session s;
//   s.Start($BAS_MAIN);   // runs until the program waits for a key it does not have
//   s.Type("3");          // gives it keys and runs until it waits again, idles or ends
//   EXPECT_EQ(s.Row(2), "...");
//
// The program runs on a thread of its own, but only one side runs at a time: Start and Type
// return when the program waits for a key with none left, polls with none left for a long run
// (IdlePolls),
// ends through $PsEND, or returns. Nothing is paced: a busy loop takes only its own time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screen/backend.h"
#include "screen/hint.h"
#include "screen/model.h"

namespace screen::testing {

enum class State {
  kNotStarted,
  kWaiting,   // in a key read, with no key left
  kIdle,      // polling for keys, with none left, for a long run of polls
  kEnded,     // ended through $PsEND
  kReturned,  // the routine returned to the session
};

class Session : private Backend {
 public:
  Session();
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts a routine on a fresh screen and runs it until it waits, idles, ends or returns.
  void Start(std::function<void()> routine);
  // Queues keys, each UTF-8 character one key, and runs until the program waits, idles, ends
  // or returns. A program that has stopped takes no more keys.
  void Type(const std::string& keys);
  // The same, for one key given as its text, or an entry of the key buffer as the window's and
  // the page's keys give it (the hint key's, kHintEntry).
  void Press(const std::string& key);
  // What the hint key's entry types, as the start-up's hint does in the window and the page.
  void SetHint(Hint hint);

  State state() const { return state_; }
  bool ended() const { return state_ == State::kEnded; }
  // The session as the backend it is, for a start-up that runs a program on a given backend.
  Backend& backend() { return *this; }
  bool waiting() const { return state_ == State::kWaiting || state_ == State::kIdle; }

  const Model& model() const { return model_; }
  // Colour number of the composed picture: text over graphics.
  std::uint8_t ComposedPixel(int x, int y) const { return model().ComposedPixel(x, y); }
  // Colour number of the graphics plane alone.
  std::uint8_t GraphicsPixel(int x, int y) const { return model().GraphicsPixel(x, y); }
  const Cell& CellAt(int column, int row) const { return model().At(column, row); }
  std::string Row(int row) const { return model().RowText(row); }
  // The text of a run of cells, each full-width character once.
  std::string Text(int column, int row, int columns) const;

  int beeps() const { return static_cast<int>(beep_marks_.size()); }
  // For each beep, how many keys the program had read before it.
  const std::vector<int>& beep_marks() const { return beep_marks_; }
  int keys_read() const { return keys_read_; }
  std::size_t keys_left() const { return keys_.size(); }
  std::uint64_t statements() const;

  // The composed screen as a PNG with the palette's exact colours; false when it fails.
  bool WritePng(const std::string& path) const;

 private:
  void Service() override;
  std::string ReadKey() override;
  std::string PollKey() override;
  void Beep() override;

  void RunUntilStopped(std::unique_lock<std::mutex>& lock);
  void YieldToTest(State why, std::unique_lock<std::mutex>& lock);

  Model& model_;  // the one screen model, which the session installs itself on
  mutable std::mutex mutex_;
  std::condition_variable turn_;
  bool program_turn_ = false;
  bool closing_ = false;
  State state_ = State::kNotStarted;
  std::thread program_;
  std::exception_ptr failure_;

  // The keys typed, and the key the hint key's entry gives a read; false where it gives none.
  bool TakeKey(std::string& key);

  std::deque<std::string> keys_;
  Hint hint_ = nullptr;
  int keys_read_ = 0;
  std::vector<int> beep_marks_;
  IdlePolls idle_;
};

// Splits a script into keys: the two characters \r stand for the Return key and \\ for a
// backslash; every other character is one key.
std::string DecodeScript(const std::string& script);

}  // namespace screen::testing
