// Move entry: the source and destination prompts, refused keys, the size rule, putting a disk
// back, and the numbering and logging of moves.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using MoveEntryTest = GameTest;

void ExpectDestinationPromptShown(const Session& s) {
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(From(s, 66, 12 + i), kDestinationPrompt[i]) << "row " << 12 + i;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(From(s, 66, 5 + i), kSourcePrompt[i]) << "row " << 5 + i;
  EXPECT_EQ(s.Row(16), "");
  EXPECT_EQ(s.Row(17), "");
}

void ExpectSourcePromptOnly(const Session& s) {
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(From(s, 66, 5 + i), kSourcePrompt[i]) << "row " << 5 + i;
  for (int row = 10; row <= 17; ++row)
    EXPECT_EQ(s.Row(row), "") << "row " << row;
}

TEST_F(MoveEntryTest, SourceKeysNamingNoUsablePoleAreRefusedSilently) {
  Deal(3);
  const int beeps = s.beeps();
  // 0, non-digits, the empty pole 3, and 5 and 6 while the log is empty.
  for (const char* key : {"0", "x", " ", "\r", "3", "5", "6"}) {
    SCOPED_TRACE(testing::Message() << "key code " << int{key[0]});
    const int read = s.keys_read();
    Keys(key);
    EXPECT_EQ(s.keys_read(), read + 1);
    EXPECT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(s.beeps(), beeps);
    EXPECT_EQ(IDS, 0);
    EXPECT_TRUE(HoldsPosition(Dealt(3)));
    EXPECT_EQ(s.Row(3), MoveNumberRow(1));
    ExpectSourcePromptOnly(s);
  }
  EXPECT_TRUE(BoardShows(s, Dealt(3)));
}

TEST_F(MoveEntryTest, LiftingShowsTheTopDiskGreyLogsTheSourceAndAsksForTheDestination) {
  Deal(3);
  Keys("2");
  ASSERT_TRUE(AtDestinationPrompt(s));
  EXPECT_TRUE(BoardShows(s, Dealt(3), 2));
  EXPECT_EQ(IDS, 1);
  EXPECT_EQ(IDO[1][0], 2);
  EXPECT_EQ(IDO[1][2], 15);
  EXPECT_TRUE(HoldsPosition(Dealt(3)));
  ExpectDestinationPromptShown(s);
  EXPECT_EQ(s.Row(3), MoveNumberRow(1));
  // The source prompt's beep before the first key, the destination prompt's after it.
  EXPECT_EQ(BeepsSince(s, 1), (std::vector<int>{1, 2}));
}

TEST_F(MoveEntryTest, RefusedDestinationKeysBeepOnceEachAndKeepTheDiskLifted) {
  Deal(3);
  Keys("1");
  for (const char* key : {"1", "4", "5", "6", "7", "8", "9"}) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    const int beeps = s.beeps();
    Keys(key);
    EXPECT_TRUE(AtDestinationPrompt(s));
    EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{s.keys_read()});
    EXPECT_EQ(IDS, 1);
    EXPECT_TRUE(BoardShows(s, Dealt(3), 1));
    ExpectDestinationPromptShown(s);
  }
  Keys("3");
  EXPECT_TRUE(AtSourcePrompt(s));
  EXPECT_TRUE(HoldsPosition(Play(3, "13")));
  EXPECT_TRUE(BoardShows(s, Play(3, "13")));
  EXPECT_EQ(Log(), LogOf(3, "13"));
}

TEST_F(MoveEntryTest, SizeRuleRefusesALargerDiskWithTwoBeepsAndKeepsItLifted) {
  Deal(2);
  Keys("13");                            // size 6 to pole 3
  Keys("1");                             // size 7 lifted
  for (const char* onto : {"3", "2"}) {  // onto the first set's 6, onto the second set's 16
    SCOPED_TRACE(testing::Message() << "onto pole " << onto);
    const int beeps = s.beeps();
    Keys(onto);
    EXPECT_TRUE(AtDestinationPrompt(s));
    EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{s.keys_read(), s.keys_read()}));
    EXPECT_EQ(IDS, 2);
    EXPECT_TRUE(HoldsPosition(Play(2, "13")));
    EXPECT_TRUE(BoardShows(s, Play(2, "13"), 1));
  }
  Keys("0");
  EXPECT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 1);
  EXPECT_TRUE(BoardShows(s, Play(2, "13")));
}

TEST_F(MoveEntryTest, ZeroOrAnyNonDigitPutsTheDiskBackAndTheMoveNumberStays) {
  Deal(3);
  for (int pole = 1; pole <= 3; ++pole)
    EXPECT_EQ(SUM[pole], 0);
  for (const char* key : {"0", "x", " ", "\r"}) {
    SCOPED_TRACE(testing::Message() << "key code " << int{key[0]});
    Keys("2");
    const int beeps = s.beeps();
    Keys(key);
    ASSERT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(IDS, 0);
    EXPECT_EQ(IDO[1][0], 0);
    EXPECT_TRUE(HoldsPosition(Dealt(3)));
    EXPECT_TRUE(BoardShows(s, Dealt(3)));
    EXPECT_EQ(s.Row(3), MoveNumberRow(1));
    ExpectSourcePromptOnly(s);
    EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{s.keys_read()});
    // The completion check ran on the way back: its tallies of the dealt poles.
    EXPECT_EQ(SUM[1], 3);
    EXPECT_EQ(SUM[2], 30);
    EXPECT_EQ(SUM[3], 1);
  }
  // The log is empty again: 5 and 6 are refused.
  const int beeps = s.beeps();
  Keys("56");
  EXPECT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(s.beeps(), beeps);
}

// One session per case, so no fixture.
TEST(MoveEntry, EqualSizesOfTheTwoSetsMayLieOnEachOtherEitherWay) {
  for (const std::string moves : {"12", "21", "1323", "2313"}) {
    SCOPED_TRACE("moves " + moves);
    Session session;
    session.Start($BAS_MAIN);
    session.Type("2" + moves);
    EXPECT_TRUE(AtSourcePrompt(session));
    EXPECT_EQ(IDS, static_cast<float>(moves.size() / 2));
    EXPECT_TRUE(HoldsPosition(Play(2, moves)));
    EXPECT_TRUE(BoardShows(session, Play(2, moves)));
    EXPECT_EQ(Log(), LogOf(2, moves));
  }
}

TEST_F(MoveEntryTest, EveryMoveIsNumberedDrawnAndLoggedInItsRow) {
  Deal(2);
  const std::string moves =
      "1213232321";  // the fifth puts size 7 of the second set on an empty pole
  for (std::size_t i = 0; i < moves.size(); i += 2) {
    const std::string done = moves.substr(0, i + 2);
    SCOPED_TRACE("after " + done);
    const int beeps = s.beeps(), read = s.keys_read();
    Keys(moves.substr(i, 2));
    ASSERT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(IDS, static_cast<float>(i / 2 + 1));
    EXPECT_EQ(s.Row(3), MoveNumberRow(static_cast<int>(i / 2) + 2));
    EXPECT_TRUE(HoldsPosition(Play(2, done)));
    EXPECT_TRUE(BoardShows(s, Play(2, done)));
    EXPECT_EQ(Log(), LogOf(2, done));
    ExpectSourcePromptOnly(s);
    EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 2}));
  }
}

}  // namespace
}  // namespace game_test
