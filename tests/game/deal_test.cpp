// Dealing both sets for every disk count, on the screen and in the pole arrays.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using DealTest = GameTest;

// One session per count, so no fixture.
TEST(Deal, EveryCountDealsBothSetsLargestAtTheBottom) {
  for (int disks = 2; disks <= 5; ++disks) {
    SCOPED_TRACE(testing::Message() << disks << " disks per set");
    Session session;
    session.Start($BAS_MAIN);
    session.Type(std::to_string(disks));
    ASSERT_TRUE(AtSourcePrompt(session));

    EXPECT_EQ(EN, disks);
    EXPECT_EQ(IDS, 0);
    EXPECT_EQ(BES[1], disks);
    EXPECT_EQ(BES[2], disks);
    EXPECT_EQ(BES[3], 0);
    for (int pole = 1; pole <= 3; ++pole) {
      EXPECT_EQ(BJO[pole][0], 99) << "pole " << pole;
      for (int level = N(BES[pole]) + 1; level <= 7; ++level)
        EXPECT_EQ(BJO[pole][level], 0) << "pole " << pole << " level " << level;
    }
    EXPECT_TRUE(HoldsPosition(Dealt(disks)));  // 7, 6, ... and 17, 16, ...
    EXPECT_TRUE(BoardShows(session, Dealt(disks)));

    // The count line replaces the prompt; the first move's prompt follows with its beep.
    EXPECT_EQ(session.Row(2), "  ================  by Quorvel          " + CountLine(disks));
    EXPECT_EQ(session.CellAt(40, 2).colour, kBlack);
    EXPECT_EQ(session.Row(3), MoveNumberRow(1));
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(session.Row(kSourcePromptAt.row + i),
                std::string(kSourcePromptAt.column, ' ') + kSourcePrompt[i]);
    for (int row : {4, 10, 11, 12, 13, 14, 15, 16, 17})
      EXPECT_EQ(session.Row(row), "") << "row " << row;
    EXPECT_EQ(session.beep_marks(), (std::vector<int>{0, 1}));
  }
}

// Eight disks on one pole leave codes above level 7 that a new deal does not clear; the next
// game must play as if those levels were empty.
TEST_F(DealTest, CodesLeftAboveLevelSevenDoNotDisturbTheNextGame) {
  const std::string all_on_pole_1 =
      "13231232321323232121313123121213132323213131323212123131232321213131";
  Deal(4);
  Keys(all_on_pole_1);
  ASSERT_EQ(BES[1], 8);
  EXPECT_TRUE(HoldsPosition(Play(4, all_on_pole_1)));
  EXPECT_TRUE(BoardShows(s, Play(4, all_on_pole_1)));

  Keys("7");
  EXPECT_TRUE(HoldsPosition(Dealt(4)));
  EXPECT_TRUE(BoardShows(s, Dealt(4)));
  Keys(kSolutions[4]);
  EXPECT_EQ(IDS, 44);
  EXPECT_EQ(CongratulationShown(s), Congratulation(44));
}

}  // namespace
}  // namespace game_test
