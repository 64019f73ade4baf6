// The statement clock against real time, on a clock the test drives: the program's statements
// take no time of their own here, so every second that passes is one the pacer waited, and keys
// arrive in its waits as the test says.
#include "screen/units/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "screen/clock_rate.h"

namespace screen {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
// The longest a program may run ahead of real time: one service interval.
constexpr double kServiceSeconds = kServiceStatements * kStatementSeconds;

struct Closed {};

class PacerTest : public ::testing::Test {
 protected:
  // How keys arrive: one every `every` seconds from `from` on; every < 0 puts a key in the
  // middle of every wait, however short, so that no wait ever ends by its own time.
  void KeysEvery(double every, double from = 0) {
    key_every = every;
    next_key = every < 0 ? kNever : time + from;
  }

  // A statement of the runtime: the service when it is due.
  void Count(std::uint64_t n) {
    while (n > 0) {
      const std::uint64_t step = std::min(n, due - statements);
      statements += step;
      n -= step;
      if (statements >= due) {
        lead = std::max(lead, pacer.Ahead(statements));
        pacer.Service(statements);
        due = statements + kServiceStatements;
      }
    }
  }

  // The replay's counting pause; gives the real time from its start to its end, both taken when
  // the program's clock comes to them, as the pictures around it are shown.
  double CountingPause() {
    pacer.Service(statements);
    const double start = time;
    Count(kPauseStatements);
    pacer.Service(statements);
    return time - start;
  }

  // The replay's poll after the last pause of a step: takes a waiting key.
  void PollOnce() {
    Count(1);
    if (waiting > 0) {
      --waiting;
      ++taken;
    } else {
      statements += kEmptyPollStatements;
    }
    pacer.Polled(statements);
  }

  // The pause a space starts: polls until a space, every other key dropped. Keys here are
  // spaces from `spaces_from` on. Gives the real time the space was taken.
  double PollForSpace(double spaces_from) {
    for (;;) {
      Count(1);
      if (waiting > 0) {
        --waiting;
        ++taken;
        if (time >= spaces_from) return time;
      } else {
        statements += kEmptyPollStatements;
      }
      pacer.Polled(statements);
    }
  }

  double time = 1000;
  std::uint64_t statements = 0;
  std::uint64_t due = kServiceStatements;
  double lead = 0;  // the most the program was ahead at a service
  double key_every = 0;
  double next_key = kNever;
  int arrived = 0, waiting = 0, taken = 0;
  bool close = false;
  Pacer pacer{[this] { return time; },
              [this](double seconds) {
                if (close) throw Closed{};
                // As a real wait: in whole milliseconds, at least one; a key ends it early.
                const double end = time + std::max(1.0, std::round(seconds * 1000)) / 1000;
                const double key = key_every < 0 ? time + (end - time) / 2 : next_key;
                if (key <= end) {
                  time = std::max(time, key);
                  ++arrived;
                  ++waiting;
                  if (key_every > 0) next_key += key_every;
                } else {
                  time = end;
                }
              },
              [this] { return waiting > 0; }};
};

TEST_F(PacerTest, EveryCountingPauseKeepsItsLengthWhateverKeysArrive) {
  struct Case {
    std::string what;
    double every;
  };
  const Case cases[] = {
      {"no keys", kNever}, {"a held key", 1.0 / 30},    {"a key every 10 ms", 0.010},
      {"a flood", 0.0001}, {"a key in every wait", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysEvery(c.every, 0.003);
    // A replay of 4 steps: three pauses, then one key taken.
    double all = 0;
    for (int step = 0; step < 4; ++step) {
      for (int stage = 0; stage < 3; ++stage) {
        const double pause = CountingPause();
        EXPECT_NEAR(pause, kPauseSeconds, 0.05 * kPauseSeconds);
        all += pause;
      }
      PollOnce();
    }
    EXPECT_NEAR(all, 12 * kPauseSeconds, 0.002);
    // Never further ahead than one service interval.
    EXPECT_LE(lead, kServiceSeconds * 1.001);
    if (c.every != kNever) {
      EXPECT_GT(arrived, 4);
    }
    // One key a step; the others still wait, in the buffer.
    EXPECT_EQ(taken, std::min(arrived, 4));
    waiting = taken = arrived = 0;
  }
}

TEST_F(PacerTest, APollingProgramTakesAKeyAsItArrivesAndTheNextPauseIsWhole) {
  struct Case {
    std::string what;
    double every;
  };
  const Case cases[] = {
      {"one space", kNever},
      {"a key every 10 ms", 0.010},
      {"a flood", 0.0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysEvery(c.every, 0.001);
    EXPECT_NEAR(CountingPause(), kPauseSeconds, 0.001);
    // The space comes 0.5 s into the pause; keys typed before it are dropped.
    const double space_at = time + 0.5;
    if (c.every == kNever) next_key = space_at;
    const double took = PollForSpace(space_at);
    EXPECT_GE(took, space_at);
    // At once, not at the next service: the first key from then on is taken as it arrives.
    EXPECT_LT(took, space_at + (c.every == kNever ? 0 : c.every) + 0.002);
    // What the program ran ahead while it waited for the space is no debt: the pause that
    // follows lasts its whole length under the same keys.
    EXPECT_NEAR(CountingPause(), kPauseSeconds, 0.05 * kPauseSeconds);
    EXPECT_LE(lead, kServiceSeconds * 1.001);
    waiting = taken = arrived = 0;
    KeysEvery(kNever);
  }
}

TEST_F(PacerTest, ASinglePollIsNoWaitForAKey) {
  // A service right after the one poll of a replay step, with a key in its wait: the pause
  // that the program is in is not cut short.
  EXPECT_NEAR(CountingPause(), kPauseSeconds, 0.001);
  PollOnce();
  EXPECT_FALSE(pacer.Polling(statements + 1));
  KeysEvery(-1);
  const double start = time;
  Count(kPauseStatements);
  pacer.Service(statements);
  EXPECT_NEAR(time - start, kPauseSeconds, 0.001);
  // Ten polls in a row are.
  KeysEvery(kNever);
  waiting = 0;
  for (int i = 0; i < 11; ++i)
    PollOnce();
  EXPECT_TRUE(pacer.Polling(statements + 1));
}

TEST_F(PacerTest, ALongDebtIsForgivenSoALaterPauseKeepsItsLength) {
  time += 5;  // a slow start
  pacer.Service(statements);
  EXPECT_NEAR(pacer.Ahead(statements), 0, 1e-9);
  EXPECT_NEAR(CountingPause(), kPauseSeconds, 0.001);
}

TEST_F(PacerTest, AReadOfAKeyWaitsForRealTimeKeysOrNoKeys) {
  struct Case {
    std::string what;
    double every;
  };
  const Case cases[] = {{"no keys", kNever}, {"a key every 10 ms", 0.010}, {"a flood", 0.0001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeysEvery(c.every);
    // The program drew, then ran a pause's worth of statements before reading a key.
    pacer.Rebase(statements);
    statements += kPauseStatements;
    const double start = time;
    pacer.CatchUpBeforeRead(statements);
    EXPECT_NEAR(time - start, kPauseSeconds, 0.002);
  }
  // A lead too small to measure is no wait: a flood at a prompt reads on at once.
  KeysEvery(0.0001);
  pacer.Rebase(statements);
  statements += 1000;
  const double start = time;
  pacer.CatchUpBeforeRead(statements);
  EXPECT_EQ(time, start);
}

TEST_F(PacerTest, AClosedWindowEndsAnyWait) {
  Count(kServiceStatements - 1);
  close = true;
  EXPECT_THROW(Count(kPauseStatements), Closed);
  close = false;
  for (int i = 0; i < 20; ++i)
    PollOnce();
  close = true;
  EXPECT_THROW(Count(kServiceStatements), Closed);
}

// A wait that can sleep through keys (the page's timed wait) asks the pacer whether a key is to
// end it: only where the program polls in a loop, never in a pause that counts.
TEST(PacerWaitTest, OnlyAWaitOfAPollingProgramIsOneAKeyEnds) {
  struct Case {
    std::string what;
    int polls;
    bool key_ends;
  };
  const Case cases[] = {{"a counting pause", 0, false},
                        {"one poll between counts", 1, false},
                        {"a loop of polls", 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double time = 0;
    std::vector<bool> key_ends;
    Pacer* self = nullptr;
    Pacer pacer([&] { return time; },
                [&](double seconds) {
                  key_ends.push_back(self->KeyEndsWait());
                  time += seconds;
                },
                [] { return false; });
    self = &pacer;
    // A pause's worth of counting, then the polls, each a statement and an empty poll.
    std::uint64_t statements = kPauseStatements;
    for (int i = 0; i < c.polls; ++i) {
      statements += 1 + kEmptyPollStatements;
      pacer.Polled(statements);
    }
    pacer.Service(statements + 1);
    ASSERT_FALSE(key_ends.empty());
    for (const bool ends : key_ends)
      EXPECT_EQ(ends, c.key_ends);
  }
}

}  // namespace
}  // namespace screen
