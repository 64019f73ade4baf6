// Command 6: taking back moves from the log, down to the deal.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using UndoTest = GameTest;

TEST_F(UndoTest, TakingBackTheOnlyMoveRestoresTheDealAndEmptiesTheLog) {
  Deal(3);
  Keys("13");
  ASSERT_EQ(SUM[1], 2);  // the check after the move
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("6");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 0);
  EXPECT_TRUE(HoldsPosition(Dealt(3)));
  EXPECT_TRUE(BoardShows(s, Dealt(3)));
  EXPECT_EQ(s.Row(3), MoveNumberRow(1));
  EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{read + 1});
  EXPECT_EQ(SUM[1], 2) << "no completion check follows an undo";
  // Nothing is left to take back or replay.
  Keys("65");
  EXPECT_EQ(s.beeps(), beeps + 1);
  EXPECT_TRUE(BoardShows(s, Dealt(3)));
}

TEST_F(UndoTest, RepeatedUndoWalksBackMoveByMoveInSetColours) {
  const std::string moves = "132312323213212123231313";  // twelve moves, equal sizes stacked
  Deal(3);
  Keys(moves);
  ASSERT_EQ(IDS, 12);
  for (int left = 11; left >= 0; --left) {
    SCOPED_TRACE(testing::Message() << left << " moves left");
    const std::string kept = moves.substr(0, 2 * left);
    Keys("6");
    ASSERT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(IDS, left);
    EXPECT_TRUE(HoldsPosition(Play(3, kept)));
    EXPECT_TRUE(BoardShows(s, Play(3, kept)));  // no disk stays grey
    EXPECT_EQ(Log(), LogOf(3, kept));
    EXPECT_EQ(s.Row(3), MoveNumberRow(left + 1));
  }
}

TEST_F(UndoTest, ADiskTakenOffItsEqualUncoversTheDiskBeneath) {
  Deal(2);
  for (const char* move : {"12", "21"}) {  // 6 onto 16, then 16 onto 6
    SCOPED_TRACE(move);
    Keys(move);
    ASSERT_TRUE(HoldsPosition(Play(2, move)));
    Keys("6");
    EXPECT_TRUE(HoldsPosition(Dealt(2)));
    EXPECT_TRUE(BoardShows(s, Dealt(2)));
    for (int pole = 1; pole <= 2; ++pole)
      EXPECT_EQ(BJO[pole][3], 0) << "pole " << pole;
  }
}

TEST_F(UndoTest, ANewMoveAfterAnUndoTakesTheFreedRowOfTheLog) {
  Deal(2);
  Keys("1213");
  Keys("6");
  Keys("23");  // the second move is now 6 from pole 2 to pole 3
  EXPECT_EQ(Log(), LogOf(2, "1223"));
  Keys("5");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 2);
  EXPECT_TRUE(HoldsPosition(Play(2, "1223")));
  EXPECT_TRUE(BoardShows(s, Play(2, "1223")));
}

// The box and text of a congratulation stay until the board is drawn anew.
TEST_F(UndoTest, AnUndoLeavesTheCongratulationOnTheScreen) {
  Deal(2);
  Keys(kSolve2);
  Keys("6");
  EXPECT_EQ(IDS, 5);
  EXPECT_EQ(s.GraphicsPixel(265, 85), kOutline);
  EXPECT_EQ(CongratulationShown(s), Congratulation(6));
  EXPECT_EQ(s.Row(3), MoveNumberRow(6));
}

}  // namespace
}  // namespace game_test
