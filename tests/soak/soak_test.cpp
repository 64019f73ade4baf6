// Random and hostile keys through the whole program, with every prompt checked, and long games;
// and the checks themselves, shown to catch a corrupted state.
#include "tests/soak/soak.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/state.h"
#include "tests/soak/driver.h"
#include "tests/soak/invariants.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro under the address sanitizer, while Clang answers through __has_feature. That
// test sits in an #if of its own because a preprocessor without __has_feature could not parse it.
#define SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZED 1
#endif
#endif

namespace soak {
namespace {

#ifdef SOAK_SANITIZED
// Shortens the runs below, since instrumented code is slower.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// --- The checks catch what they are there for ----------------------------------------------

struct Corruption {
  const char* name;
  // Damages the program's globals or the shared screen model in place; the test puts them back
  // afterwards.
  std::function<void()> apply;
  bool picture;  // caught by the picture check rather than the state check
};

// Starts from a state that passes both checks, applies one corruption at a time, expects the
// matching check to object, and restores everything before the next case.
TEST(Invariants, CatchEveryKindOfCorruptedStateLogAndPicture) {
  const std::vector<Corruption> cases = {
      {"disk count", [] { BES[3] = BES[3] + 1; }, false},
      {"base marker", [] { BJO[2][0] = 0; }, false},
      {"larger disk on a smaller one", [] { std::swap(BJO[1][1], BJO[1][2]); }, false},
      {"a disk twice, another missing", [] { BJO[2][2] = BJO[2][1]; }, false},
      {"a fraction", [] { BJO[1][1] = BJO[1][1] + 0.5f; }, false},
      {"logged pole out of range", [] { IDO[1][1] = 4; }, false},
      {"logged move to its own pole", [] { IDO[2][1] = IDO[2][0]; }, false},
      {"logged code", [] { IDO[1][2] = IDO[1][2] + 10; }, false},
      {"a move too many in the log", [] { IDS = IDS + 1; }, false},
      {"a move missing from the log", [] { IDS = IDS - 1; }, false},
      {"a disk drawn in the lifted colour",
       [] {
         // A level is 16 high, so level 2 spans y 270 to 280, here from x 28 to 148.
         screen::TheModel().FillBox(80 + 8 - 60, 300 - 16 * 2 + 2, 80 + 8 + 60, 300 - 16 * 2 + 12,
                                    7);
       },
       true},
      {"a disk left where none is",
       [] {
         // Level 5, y 222 to 232. Each pole holds two disks at this point, so nothing belongs
         // there.
         screen::TheModel().FillBox(400 - 30, 300 - 16 * 5 + 2, 400 + 46, 300 - 16 * 5 + 12, 15);
       },
       true},
      {"the text colour", [] { screen::TheModel().SetColour(7); }, true},
  };
  Driver driver;
  // Three disks a set; moves 1 to 3 and 2 to 3 leave 7 6 | 17 16 | 5 15.
  ASSERT_EQ(driver.Type("31323"), "");
  ASSERT_EQ(driver.where(), Where::kSourcePrompt);
  ASSERT_EQ(CheckAtSourcePrompt(), "");
  // No disk is lifted, hence 0, and two moves are logged, so the picture shows move 3. Without
  // these passing checks first, a case could seem caught because of something already wrong.
  ASSERT_EQ(CheckPicture(driver.session().model(), 0, 3), "");
  for (const Corruption& c : cases) {
    // Copies taken before the damage. The state is global, so a change left behind would make
    // every later case look caught.
    const auto bes = BES;
    const auto bjo = BJO;
    const auto ido = IDO;
    const float ids = IDS;
    const screen::Model model = screen::TheModel();
    c.apply();
    // The picture cases leave IDS alone, so the expected move number stays 3 and only the drawing
    // can be at fault.
    const std::string why =
        c.picture ? CheckPicture(screen::TheModel(), 0, N(IDS) + 1) : CheckAtSourcePrompt();
    EXPECT_NE(why, "") << c.name << " went unnoticed";
    BES = bes;
    BJO = bjo;
    IDO = ido;
    IDS = ids;
    screen::TheModel() = model;
  }
  // Fails if some case's damage was not fully put back.
  EXPECT_EQ(CheckAtSourcePrompt(), "");
  EXPECT_EQ(CheckPicture(driver.session().model(), 0, 3), "");
}

// --- Random keys -----------------------------------------------------------------------------

class RandomKeys : public testing::TestWithParam<std::uint64_t> {};

// The parameter is the seed. On a failure the message holds the seed and the keys as a literal
// that can be pasted into a script below.
TEST_P(RandomKeys, KeepEveryCheckAtEveryPrompt) {
  SoakOptions o;
  o.seed = GetParam();
  o.keys = kSanitized ? 40000 : 100000;
  const SoakResult r = RunSoak(o);
  ASSERT_EQ(r.failure, "") << "seed " << o.seed
                           << ", keys of the failing run: " << Quoted(r.script);
  // The run did reach what it is meant to exercise.
  const Counts& c = r.counts;
  // Not an exact match, because the last call may type a replay and its tail together.
  EXPECT_GE(c.keys, o.keys);
  // More than one move in twenty keys: over 5000 for a run of 100000. These lower bounds keep a
  // run from passing while it hangs about at one prompt.
  EXPECT_GT(c.moves, c.keys / 20);
  EXPECT_GT(c.undos, 0u);
  EXPECT_GT(c.putbacks, 0u);
  EXPECT_GT(c.refused, 0u);
  EXPECT_GT(c.deals, 10u);
  EXPECT_GT(c.runs, 2u);
  EXPECT_GT(c.replays, 5u);
  EXPECT_GT(c.stopped + c.paused, 0u);
}

// Fixed seeds, so each run draws the same keys again.
INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomKeys, testing::Values(1, 2, 3, 4));

// --- Hostile scripts ------------------------------------------------------------------------

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// Every key that is no digit, typed once each.
std::string Junk() {
  // The space and the return must stay in front: the paused-replay script cuts them off with
  // substr(2), since a space there would resume the replay too early.
  std::string junk = " \r\t\b\x1b\x7f+-.?!あ円　０．😀\xff";
  for (char c = 'a'; c <= 'z'; ++c)
    junk += c;
  // The length is given because a plain "\0" would count as empty and add nothing.
  junk += std::string("\0", 1);
  return junk;
}

TEST(HostileKeys, ScriptsEndWithEveryCheckHolding) {
  struct Script {
    const char* name;
    std::string keys;
    // Where the driver must wait once the last key is typed.
    Where ends_at;
  };
  // The first accepted digit is the disk count, and at the source prompt two pole digits make a
  // move. In 5132312 the 5 is the count, followed by 1 to 3, 2 to 3 and 1 to 2, so 300 undos run
  // far past the deal. Keys after a command 5 are polled by the replay: in 31323 5x\r9 the x falls
  // on step 1, the return on step 2, the last, and the 9 then quits.
  const std::vector<Script> scripts = {
      {"junk and wrong counts at the count prompt", Repeat(Junk() + "016789", 50) + "2",
       Where::kSourcePrompt},
      {"junk at the source prompt, before and after moves",
       "3" + Repeat(Junk() + "0", 40) + "13" + Repeat(Junk(), 40), Where::kSourcePrompt},
      {"refused digits at the destination prompt, junk puts the disk back",
       "4" + Repeat("11456789" + Junk(), 30), Where::kSourcePrompt},
      {"empty poles, commands 5 and 6 on an empty log", "5" + Repeat("35６6５3", 100),
       Where::kSourcePrompt},
      {"a move and its undo, many times", "2" + Repeat("136", 500) + "4", Where::kSourcePrompt},
      {"undo far past the deal", "5132312" + Repeat("6", 300), Where::kSourcePrompt},
      {"full-width digits everywhere", "３１３２３５１２６", Where::kSourcePrompt},
      {"quit, then keys into a new run", "2139" + Junk() + "3" + "9" + "5" + "139", Where::kEnded},
      {"new counts and deals in the middle of moves", "513812" + Junk() + "5137" + "12" + "8" + "3",
       Where::kSourcePrompt},
      {"a replay paused at its last step, junk and returns in the pause, then resumed",
       "313" + std::string("5 ") + Repeat("\r" + Junk().substr(2), 5) + " ", Where::kSourcePrompt},
      {"space then return polled in one step", "31323" + std::string("5 \r\r \r"),
       Where::kSourcePrompt},
      {"a replay stopped at its first step, then everything undone, then a replay",
       "3132312" + std::string("5\r") + "666" + "13" + "5", Where::kSourcePrompt},
      {"a replay left paused", "31323" + std::string("5x ") + Repeat("\r", 20),
       Where::kReplayPause},
      {"a replay stopped at its last step", "31323" + std::string("5x\r") + "9", Where::kEnded},
  };
  for (const Script& script : scripts) {
    // A new driver for each script, so each starts at the count prompt whatever state the one
    // before ended in.
    Driver driver(10);
    EXPECT_EQ(driver.Type(script.keys), "") << script.name;
    EXPECT_EQ(Name(driver.where()), Name(script.ends_at)) << script.name;
  }
}

// --- Long games --------------------------------------------------------------------------------

TEST(LongGame, ThousandsOfMovesAFullUndoAndAReplayKeepTheLogExact) {
  LongGameOptions o;
  o.moves = kSanitized ? 2000 : 3000;
  o.replay_moves = kSanitized ? 40 : 60;
  const LongGameResult r = RunLongGame(o);
  ASSERT_EQ(r.failure, "");
  // Moves of both games, 3000 + 60 in a plain build; replayed steps are counted apart from them.
  EXPECT_EQ(r.counts.moves, static_cast<std::uint64_t>(o.moves + o.replay_moves));
  // Only the first game is undone, one undo for each of its moves.
  EXPECT_EQ(r.counts.undos, static_cast<std::uint64_t>(o.moves));
  EXPECT_EQ(r.counts.replay_steps, static_cast<std::uint64_t>(o.replay_moves));
  // The log grows with the game, a row of three reals a move, give or take its spare rows.
  EXPECT_LE(r.bytes_per_move, 3 * 12.0 + 501.0 * 12 / o.moves);
}

TEST(LongGame, AReplayStoppedDeepInALongLogKeepsTheStepsBeforeTheStop) {
  LongGameOptions o;
  o.disks = 2;
  o.moves = kSanitized ? 600 : 1200;
  o.replay_moves = 30;
  // Below replay_moves, so the return arrives while steps 18 to 30 are still to come.
  o.replay_stop = 17;
  const LongGameResult r = RunLongGame(o);
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.counts.stopped, 1u);
  // The log ends at the stop: 17 moves stay and the other 13 are gone. RunLongGame has already
  // compared their contents.
  EXPECT_EQ(N(IDS), 17);
}

}  // namespace
}  // namespace soak
