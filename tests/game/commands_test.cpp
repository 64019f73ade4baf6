// Commands at the source prompt: 4, 7, 8 and 9 at any time, 5 and 6 only with a move logged.
#include <cctype>

#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Situations of a game of two disks per set, as the keys that lead there from the deal.
struct Situation {
  // Serves as the failure text and, stripped to letters and digits, as the test's name, so it must
  // stay unique in the list.
  const char* what;
  std::string keys;
};
// A move is two keys, source then destination: "1323" moves from 1 to 3 and then from 2 to 3. A
// destination of 0 puts the disk back. Each string must end at the source prompt, where the
// commands are typed.
const Situation kSituations[] = {
    {"before the first move", ""},     {"after two moves", "1323"}, {"after a put-back", "10"},
    {"on a solved position", kSolve2}, {"after an undo", "13236"},  {"after a replay", "135"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Situation.
void PrintTo(const Situation& situation, std::ostream* out) {
  *out << situation.what;
}

// Each command in every situation, one session each.
class Command : public ::testing::TestWithParam<Situation> {};

TEST_P(Command, NineEndsOnAClearedScreenAtAnyTime) {
  const Situation& situation = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  s.Type("2" + situation.keys);
  ASSERT_TRUE(AtSourcePrompt(s));
  // Read after the situation is reached, so that only beeps caused by the 9 count.
  const int beeps = s.beeps();
  s.Type("9");
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.beeps(), beeps);
  EXPECT_EQ(s.model().colour(), kGrey);
  int painted = 0;
  for (int y = 0; y < screen::kHeight; ++y) {
    for (int x = 0; x < screen::kWidth; ++x)
      painted += s.ComposedPixel(x, y) != 0;
  }
  EXPECT_EQ(painted, 0);
  for (int row = 0; row < screen::kRows; ++row)
    EXPECT_EQ(s.Row(row), "") << "row " << row;
}

TEST_P(Command, SevenDealsAfreshWithTheSameCountAndAnEmptyLog) {
  const Situation& situation = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  s.Type("3");
  // Taken before the situation's keys, so it shows the first deal and nothing played since.
  const Screen fresh = Snapshot(s);
  s.Type(situation.keys);
  const int beeps = s.beeps(), read = s.keys_read();
  s.Type("7");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(EN, 3);
  EXPECT_EQ(IDS, 0);
  EXPECT_TRUE(HoldsPosition(Dealt(3)));
  EXPECT_TRUE(Snapshot(s) == fresh) << "the screen differs from the first deal's";
  // BeepsSince gives, for each beep, how many keys had been read by then. The single read + 1
  // means one beep, right after the 7.
  EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{read + 1});
  s.Type("56");  // refused silently: the log is empty
  // The one beep is that of command 7; the refused 5 and 6 add none.
  EXPECT_EQ(s.beeps(), beeps + 1);
  EXPECT_TRUE(AtSourcePrompt(s));
}

TEST_P(Command, EightAsksForANewCountOnAFreshBoard) {
  const Situation& situation = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  // This is the first count prompt, before anything is typed, and the 8 must bring back exactly
  // this picture.
  const Screen fresh = Snapshot(s);
  s.Type("2" + situation.keys);
  const int beeps = s.beeps(), read = s.keys_read();
  s.Type("8");
  ASSERT_TRUE(AtCountPrompt(s));
  EXPECT_TRUE(Snapshot(s) == fresh) << "the screen differs from the first prompt's";
  EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{read + 1});
  s.Type("4");
  EXPECT_EQ(IDS, 0);
  EXPECT_TRUE(HoldsPosition(Dealt(4)));
  EXPECT_TRUE(BoardShows(s, Dealt(4)));
  EXPECT_EQ(s.Row(3), MoveNumberRow(1));
}

// 4 is no command of the legend: it only runs the check and asks again, with a beep.
TEST_P(Command, FourChangesNothingAndAsksAgain) {
  const Situation& situation = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  s.Type("2" + situation.keys);
  const Position before = Current();
  const float moves = IDS;
  const Screen screen_before = Snapshot(s);
  const int beeps = s.beeps(), read = s.keys_read();
  s.Type("4");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_TRUE(HoldsPosition(before));
  EXPECT_EQ(IDS, moves);
  EXPECT_TRUE(Snapshot(s) == screen_before);
  // On a solved position the check that 4 runs congratulates again with a beep of its own before
  // the prompt's beep. Both follow the same key, hence read + 1 twice. The screen stays equal
  // because the same congratulation is already on it.
  const bool solved = situation.keys == kSolve2;
  const std::vector<int> expected =
      solved ? std::vector<int>{read + 1, read + 1} : std::vector<int>{read + 1};
  EXPECT_EQ(BeepsSince(s, beeps), expected);
}

INSTANTIATE_TEST_SUITE_P(Situations, Command, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                           // Test names may not hold blanks or hyphens, so "after a put-back"
                           // becomes "afteraputback".
                           std::string name;
                           for (const char* c = info.param.what; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// 5 and 6 need a logged move; with one they are taken (their effects are tested elsewhere).
TEST(Commands, FiveAndSixAreRefusedSilentlyWhileTheLogIsEmpty) {
  // The log is empty here for different reasons: no move made, a lift that was returned, two moves
  // undone by two 6s, and a fresh deal. After command 8 a count, the last 3, is needed to get back
  // to the source prompt.
  const struct {
    const char* what;
    std::string keys;
  } empty_logs[] = {
      {"at the deal", ""},
      {"after a put-back", "10"},
      {"after every move was taken back", "132366"},
      {"after command 7", "137"},
      {"after command 8", "1383"},
  };
  for (const auto& c : empty_logs) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Start($BAS_MAIN);
    s.Type("2" + c.keys);
    ASSERT_TRUE(AtSourcePrompt(s));
    ASSERT_EQ(IDS, 0);
    const Screen screen_before = Snapshot(s);
    const int beeps = s.beeps();
    // Each command is tried twice, so a first refusal that changed something would show in the
    // second. A command that was taken would beep when the prompt returned.
    s.Type("5656");
    EXPECT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(s.beeps(), beeps);
    EXPECT_TRUE(Snapshot(s) == screen_before);
  }
}

}  // namespace
}  // namespace game_test
