// The pacing policy that the window and the page share, on a fake platform whose clock the test
// drives: statements take no time of their own here, so every second that passes is one the
// backend slept, and events arrive in its sleeps when the test says.
#include "screen/units/paced_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "screen/clock_rate.h"
#include "screen/screen.h"
#include "screen/units/hint_key.h"

namespace screen {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// First of the fake's bases, so that its clock exists before the paced backend reads it.
struct FakeClock {
  double time = 1000;
};

// The platform's primitives: a clock, a queue of events in time, and a record of the pictures.
class FakePlatform final : private FakeClock, public PacedBackend {
 public:
  enum Kind { kKey, kDamage, kClose, kHint };
  struct Event {
    double at;
    Kind kind;
  };

  FakePlatform()
      : PacedBackend(
            TheModel(), [this] { return time; }, 0.001) {}

  double now() const { return time; }
  void Pass(double seconds) { time += seconds; }
  void At(double at, Kind kind) {
    events_.push_back({at, kind});
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
  }
  // A key every `every` seconds from `from` until `until`.
  void KeysEvery(double every, double from, double until) {
    for (double at = from; at < until; at += every)
      At(at, kKey);
  }

  void Beep() override {}

  // The status line is "solved" for a read at column 5 of row 5, nothing elsewhere.
  void GiveStatus() {
    SetStatus(
        [](int column, int row) { return std::string(column == 5 && row == 5 ? "solved" : ""); });
  }
  std::vector<std::string> statuses;  // each status line shown

  // The hint key types "3" for a read at column 5 of row 5, nothing elsewhere.
  void GiveHint() {
    SetHint([](int column, int row) { return std::string(column == 5 && row == 5 ? "3" : ""); });
  }

  // When each picture was shown.
  std::vector<double> shown;
  // What the platform was told of the replay's pause, in order.
  std::vector<bool> paused;
  int sleeps = 0;

 private:
  void PumpEvents() override {
    while (!events_.empty() && events_.front().at <= time)
      Next();
  }
  // As a real wait: in whole milliseconds, at least one; an event ends it early.
  void Sleep(double seconds, bool /*key_ends*/) override {
    ++sleeps;
    const double end = time + std::max(1.0, std::round(seconds * 1000)) / 1000;
    if (!events_.empty() && events_.front().at <= end) {
      time = std::max(time, events_.front().at);
      Next();
      PumpEvents();
    } else {
      time = end;
    }
  }
  void SleepUntilEvent() override {
    ++sleeps;
    if (events_.empty()) throw ProgramEnd{99};  // would sleep for ever
    time = std::max(time, events_.front().at);
    Next();
    PumpEvents();
  }
  bool NeedsPresent() const override { return damaged_ || model().generation() != generation_; }
  bool Damaged() const override { return damaged_; }
  void Present() override {
    shown.push_back(time);
    generation_ = model().generation();
    damaged_ = false;
  }
  double RefreshSeconds() const override { return 1.0 / 60; }
  void ShowStatus(const std::string& line) override { statuses.push_back(line); }
  void ShowPaused(bool now) override { paused.push_back(now); }

  void Next() {
    const Event event = events_.front();
    events_.erase(events_.begin());
    if (event.kind == kClose) throw ProgramEnd{0};
    if (event.kind == kDamage) damaged_ = true;
    if (event.kind == kKey) keys().Push("k");
    if (event.kind == kHint) keys().Push(kHintEntry);
  }

  std::vector<Event> events_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  bool damaged_ = false;
};

class PacedBackendTest : public ::testing::Test {
 protected:
  // The program starts, and its first drawing is shown.
  PacedBackendTest() {
    InstallBackend(&platform);
    Draw();
    Count(2000);
  }
  ~PacedBackendTest() override { InstallBackend(nullptr); }

  // A drawing: a box in another colour each time.
  void Draw() {
    $PbCheckTrapMsg();
    $PsLINE(0, 0, kAbsolute, 9, 9, ++colour_ % 16, kFilledBox);
  }
  // Statements that only count, as the replay's pause does.
  static void Count(std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i)
      $PbCheckTrapMsg();
  }
  // The replay: a stage drawn, then a pause; gives the pauses between the pictures shown.
  std::vector<double> Replay(int stages) {
    const std::size_t first = platform.shown.size();
    for (int stage = 0; stage < stages; ++stage) {
      Draw();
      Count(kPauseStatements);
    }
    Draw();
    Count(2000);  // the last picture shows when its clock comes
    std::vector<double> pauses;
    for (std::size_t i = first + 1; i < platform.shown.size(); ++i)
      pauses.push_back(platform.shown[i] - platform.shown[i - 1]);
    return pauses;
  }

  FakePlatform platform;
  int colour_ = 0;
};

TEST_F(PacedBackendTest, EachPictureOfAReplayShowsAtItsClockWhateverKeysArrive) {
  struct Case {
    std::string what;
    double every;
  };
  const Case cases[] = {{"no keys", kNever}, {"a key every 10 ms", 0.010}, {"a flood", 0.0001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.every != kNever) platform.KeysEvery(c.every, platform.now(), platform.now() + 2.0);
    const int sleeps = platform.sleeps;
    const std::vector<double> pauses = Replay(6);
    ASSERT_EQ(pauses.size(), 6u);
    for (const double pause : pauses)
      EXPECT_NEAR(pause, kPauseSeconds, 0.002);
    // A quiet pause sleeps once; keys wake it, and it sleeps on.
    if (c.every == kNever) {
      EXPECT_EQ(platform.sleeps - sleeps, 6);
    }
    platform.Pass(2.0);
    $PfINKEY24();  // the keys are in the buffer, none lost
  }
}

TEST_F(PacedBackendTest, TheFirstPictureIsTheProgramsFirstDrawing) {
  InstallBackend(nullptr);
  InstallBackend(&platform);  // begins afresh
  const std::size_t before = platform.shown.size();
  // The window opens uncovered, and the program works before it draws: nothing blank is shown.
  platform.At(platform.now(), FakePlatform::kDamage);
  Count(kPauseStatements);
  EXPECT_EQ(platform.shown.size(), before);
  Draw();
  Count(2000);
  ASSERT_EQ(platform.shown.size(), before + 1);
  EXPECT_NE(TheModel().GraphicsPixel(5, 5), 0);
}

TEST_F(PacedBackendTest, AWindowEventInAPauseIsAnsweredAtOnceWithTheLastPicture) {
  const double start = platform.now();
  Draw();
  const std::uint64_t drawn = TheModel().generation();
  Count(kPauseStatements / 2);
  // The counting runs far ahead of real time; the window is uncovered 50 ms into the pause.
  platform.At(start + 0.05, FakePlatform::kDamage);
  const std::size_t before = platform.shown.size();
  Count(kPauseStatements - kPauseStatements / 2);
  EXPECT_EQ(TheModel().generation(), drawn) << "the pause has not drawn yet";
  Draw();
  Count(2000);
  ASSERT_EQ(platform.shown.size(), before + 2);
  EXPECT_NEAR(platform.shown[before], start + 0.05, 1e-9) << "the event is answered at once";
  EXPECT_NEAR(platform.shown[before + 1], start + kPauseSeconds, 0.002)
      << "and the pause keeps its length";
}

TEST_F(PacedBackendTest, AReadShowsTheLastDrawingSleepsUntilAKeyAndOwesNothing) {
  const double start = platform.now();
  Draw();
  Count(kPauseStatements);  // the program ends a pause, then draws and reads a key
  Draw();
  platform.At(start + 1.5, FakePlatform::kKey);
  EXPECT_EQ($PfINPUT241(1), "k");
  // The last drawing shows when the clock comes to it, then the read sleeps once, until the key.
  ASSERT_GE(platform.shown.size(), 2u);
  EXPECT_NEAR(platform.shown.back(), start + kPauseSeconds, 0.002);
  EXPECT_NEAR(platform.now(), start + 1.5, 1e-9);
  // The time spent waiting for the player is no credit: the next pause lasts its length.
  EXPECT_NEAR(Replay(1).front(), kPauseSeconds, 0.002);
  // Keys typed ahead are read at once, with no sleep.
  platform.At(platform.now(), FakePlatform::kKey);
  platform.At(platform.now(), FakePlatform::kKey);
  platform.Pass(0.001);
  const int sleeps = platform.sleeps;
  EXPECT_EQ($PfINPUT241(2), "kk");
  EXPECT_EQ(platform.sleeps, sleeps);
}

TEST_F(PacedBackendTest, APollingProgramTakesAKeyAsItArrives) {
  // The pause a space starts: a statement and a poll a pass, until a key.
  const double key_at = platform.now() + 0.3;
  platform.At(key_at, FakePlatform::kKey);
  std::uint64_t empty = 0;
  for (;;) {
    $PbCheckTrapMsg();
    if (!$PfINKEY24().empty()) break;
    ++empty;
  }
  EXPECT_GE(platform.now(), key_at);
  EXPECT_LT(platform.now(), key_at + 0.002);
  // Each empty poll costs its statements, so the loop sleeps rather than spins: its polls of
  // 0.3 s are 0.3 s of the clock, and at most one service interval ahead of it.
  const double polled = static_cast<double>(empty * (1 + kEmptyPollStatements)) * kStatementSeconds;
  EXPECT_GE(polled, 0.3 - 0.002);
  EXPECT_LE(polled, 0.3 + kServiceStatements * kStatementSeconds);
}

// The replay's pause, a loop that only polls, is said once while it lasts; the one poll of each
// replay step, after a count, is no pause; the key that ends the pause ends what is said.
TEST_F(PacedBackendTest, TheReplaysPauseIsSaidWhileItLastsAndNotAtItsStepPolls) {
  for (int step = 0; step < 3; ++step) {
    Count(kPauseStatements / 100);
    $PbCheckTrapMsg();
    EXPECT_TRUE($PfINKEY24().empty());
  }
  EXPECT_TRUE(platform.paused.empty()) << "a replay step's poll was taken for a pause";
  platform.At(platform.now() + 0.3, FakePlatform::kKey);
  for (;;) {
    $PbCheckTrapMsg();
    if (!$PfINKEY24().empty()) break;
  }
  EXPECT_EQ(platform.paused, (std::vector<bool>{true, false}));
  // A read is never a pause.
  platform.At(platform.now() + 0.1, FakePlatform::kKey);
  $PbCheckTrapMsg();
  $PfINPUT241(1);
  EXPECT_EQ(platform.paused.size(), 2u);
}

TEST_F(PacedBackendTest, TheHintKeyTypesTheHintsKeyAtItsPromptAndNothingElsewhere) {
  const auto typed = [this](std::vector<FakePlatform::Kind> presses) {
    for (const FakePlatform::Kind kind : presses)
      platform.At(platform.now(), kind);
  };
  // Without a hint, and at a prompt where the hint has none, the read waits for the next key.
  $PsLOCATE(5, 5);
  typed({FakePlatform::kHint, FakePlatform::kKey});
  EXPECT_EQ($PfINPUT241(1), "k");
  platform.GiveHint();
  typed({FakePlatform::kHint, FakePlatform::kHint, FakePlatform::kKey});
  EXPECT_EQ($PfINPUT241(2), "33");
  $PsLOCATE(6, 5);
  EXPECT_EQ($PfINPUT241(1), "k");
  // Polls take it as no key: the first key they see is the one after it.
  const auto polled = [this] {
    const double until = platform.now() + 0.1;
    std::string key;
    while (key.empty() && platform.now() < until) {
      $PbCheckTrapMsg();
      key = $PfINKEY24();
    }
    return key;
  };
  $PsLOCATE(5, 5);
  typed({FakePlatform::kHint, FakePlatform::kKey});
  EXPECT_EQ(polled(), "k");
  typed({FakePlatform::kHint});
  EXPECT_EQ(polled(), "");
}

TEST_F(PacedBackendTest, EachReadShowsTheStatusLineOfItsPromptWhenItChanges) {
  platform.GiveStatus();
  for (const auto& [column, keys] : {std::pair{5, 2}, std::pair{6, 1}, std::pair{5, 1}}) {
    $PsLOCATE(column, 5);
    for (int key = 0; key < keys; ++key) {
      platform.At(platform.now(), FakePlatform::kKey);
      EXPECT_EQ($PfINPUT241(1), "k");
    }
  }
  EXPECT_EQ(platform.statuses, (std::vector<std::string>{"solved", "", "solved"}));
}

TEST_F(PacedBackendTest, AClosedWindowEndsAnyWaitAtOnce) {
  const double start = platform.now();
  platform.At(start + 0.05, FakePlatform::kClose);
  Draw();
  try {
    Count(kPauseStatements);
    Draw();
    Count(2000);
    ADD_FAILURE() << "the pause went on after the close";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_NEAR(platform.now(), start + 0.05, 1e-9);
  platform.At(platform.now() + 3, FakePlatform::kClose);
  EXPECT_THROW($PfINPUT241(1), ProgramEnd);
  EXPECT_NEAR(platform.now(), start + 3.05, 1e-9);
}

TEST_F(PacedBackendTest, AProgramRunningLateShowsAtMostOnePictureARefresh) {
  Draw();
  Count(2000);
  platform.Pass(0.05);  // the program is late: flat out until it has caught up
  const std::size_t before = platform.shown.size();
  for (int i = 0; i < 20; ++i) {
    Draw();
    Count(2000);
  }
  EXPECT_EQ(platform.shown.size(), before + 1);
  // What it drew last still shows, at the latest a refresh later.
  platform.Pass(0.02);
  Count(kServiceStatements);
  EXPECT_EQ(platform.shown.size(), before + 2);
}

}  // namespace
}  // namespace screen
