// Plays keys through the whole program on the test backend and checks, after every key, that the
// program waits where that key must lead, with the state that key must give: the invariants of
// invariants.h at every source and destination prompt, a small model of what each key does,
// and after every replay the position before it or the one after the step it was stopped at.
//
// A replay takes its keys one per step, so the driver hands the program, in one go, the keys a
// replay will poll, and checks the outcome when the program asks for the next move.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screen/testing/testing.h"
#include "tests/soak/invariants.h"

namespace soak {

enum class Where {
  kCountPrompt,        // asking for the number of disks
  kSourcePrompt,       // asking for the pole to take a disk from, or a command
  kDestinationPrompt,  // a disk is lifted and waits for its destination
  kReplayPause,        // a replay paused by the space key
  kEnded,              // ended by command 9; the next key starts a new run
};

const char* Name(Where where);

struct Counts {
  std::uint64_t keys = 0;          // keys the program was given
  std::uint64_t skipped = 0;       // replay keys not given because the log was too long
  std::uint64_t checks = 0;        // prompts at which the invariants were checked
  std::uint64_t moves = 0;         // disks moved
  std::uint64_t putbacks = 0;      // lifted disks put back
  std::uint64_t refused = 0;       // placements refused by the size rule
  std::uint64_t undos = 0;         // moves taken back
  std::uint64_t replays = 0;       // replays run
  std::uint64_t replay_steps = 0;  // steps those replays played
  std::uint64_t stopped = 0;       // replays stopped by the return key
  std::uint64_t paused = 0;        // pauses by the space key
  std::uint64_t deals = 0;         // games dealt
  std::uint64_t solved = 0;        // congratulations checked
  std::uint64_t runs = 0;          // programs started
  int longest_log = 0;             // the most moves a log held
};

class Driver {
 public:
  // A replay is only started while the log holds at most `replay_limit` moves; a replay key at
  // the source prompt with a longer log is not given to the program. Replays cost three pauses
  // of 3,000,001 counts per step.
  explicit Driver(int replay_limit = INT_MAX);
  ~Driver();

  // Gives the program keys (UTF-8, each character one key) and checks after each; returns the
  // first failure, or the empty text. After a failure the driver takes no more keys.
  std::string Type(const std::string& keys);

  Where where() const { return where_; }
  const Counts& counts() const { return counts_; }
  // The keys given to the current run so far, as typed: with them a failure replays alone.
  const std::string& script() const { return script_; }
  screen::testing::Session& session() { return *session_; }
  const std::string& failure() const { return failure_; }

 private:
  struct Replay;

  void StartRun();
  std::string Check();
  std::string TypeOne(const std::string& key);
  std::string TypeReplay(const std::vector<std::string>& keys, std::size_t& next);
  std::string GiveKeys(const std::vector<std::string>& keys, std::size_t from, std::size_t to);
  std::string Locate(Where& where);

  int replay_limit_;
  std::unique_ptr<screen::testing::Session> session_;
  Where where_ = Where::kEnded;
  Counts counts_;
  std::string script_;
  std::string failure_;
  std::unique_ptr<Replay> replay_;  // the replay in progress (paused), if any
  bool congratulated_ = false;      // a congratulation is on the screen since the last redraw
};

// Keys the program can be given: every character one key, \r the return key.
std::vector<std::string> SplitKeys(const std::string& keys);

}  // namespace soak
