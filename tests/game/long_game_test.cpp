// A game longer than the log's first 500 rows: moves past the 500th are numbered, logged,
// congratulated, replayed and taken back like the first.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

TEST_F(GameTest, AGameOfMoreThanFiveHundredMovesIsLoggedReplayedAndUndone) {
  std::string moves;
  for (int i = 0; i < 250; ++i)
    moves += "1331";  // size 6 to pole 3 and back: the deal again after every pair
  moves += kSolve2;   // moves 501 to 506 solve it
  Deal(2);
  Keys(moves);
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 506);
  EXPECT_EQ(s.Row(3), MoveNumberRow(507));
  EXPECT_EQ(CongratulationShown(s), Congratulation(506));
  EXPECT_TRUE(Log() == LogOf(2, moves));
  EXPECT_TRUE(BoardShows(s, Play(2, moves)));

  const Screen solved = Snapshot(s);
  Keys("5");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 506);
  EXPECT_TRUE(HoldsPosition(Play(2, moves)));
  EXPECT_TRUE(Snapshot(s) == solved) << "the replay ended elsewhere";

  Keys("666666");
  EXPECT_EQ(IDS, 500);
  EXPECT_TRUE(HoldsPosition(Dealt(2)));
  EXPECT_EQ(s.Row(3), MoveNumberRow(501));
  Keys(std::string(499, '6'));
  EXPECT_EQ(IDS, 1);
  EXPECT_TRUE(HoldsPosition(Play(2, "13")));
  Keys("6");
  EXPECT_EQ(IDS, 0);
  EXPECT_TRUE(HoldsPosition(Dealt(2)));
  EXPECT_TRUE(BoardShows(s, Dealt(2)));
  EXPECT_EQ(s.Row(3), MoveNumberRow(1));
  const int beeps = s.beeps();
  Keys("65");
  EXPECT_EQ(s.beeps(), beeps);
}

}  // namespace
}  // namespace game_test
