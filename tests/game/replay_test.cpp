// Command 5: the replay of the log from a fresh deal, its pause and its stop, and the order of
// beeps among the keys of a whole session.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Four moves of a two-disk game; the last ends unsolved.
const std::string kFour = "12132321";

::testing::AssertionResult BarShown(const Session& s, bool shown) {
  const int fill = shown ? kWhite : kBoard;
  const Box bar = kMessageBar;
  for (int y = bar.y1; y <= bar.y2; ++y) {
    for (int x = bar.x1; x <= bar.x2; ++x) {
      if (s.GraphicsPixel(x, y) != fill)
        return ::testing::AssertionFailure() << "(" << x << "," << y << ") is colour "
                                             << int{s.GraphicsPixel(x, y)} << ", not " << fill;
    }
  }
  for (auto [x, y] : {std::array<int, 2>{bar.x1 - 1, 375},
                      {bar.x2 + 1, 375},
                      {240, bar.y1 - 1},
                      {240, bar.y2 + 1}}) {
    if (s.GraphicsPixel(x, y) != kBoard)
      return ::testing::AssertionFailure()
             << "outside the bar (" << x << "," << y << ") is " << int{s.GraphicsPixel(x, y)};
  }
  const std::string text = s.Text(kBarTextAt.column, kBarTextAt.row, 44);
  if (text != (shown ? kBarText : std::string(44, ' ')))
    return ::testing::AssertionFailure() << "row 22 from column 8 reads \"" << text << "\"";
  return ::testing::AssertionSuccess();
}

class ReplayTest : public GameTest {
 protected:
  void SetUp() override {
    Deal(2);
    Keys(kFour);
    before_ = Snapshot(s);
  }
  Screen before_;
};

// Pausing at the end of every step shows each one; the replay ends where play stood.
TEST_F(ReplayTest, ShowsEveryStepNumberedAndEndsInThePositionBefore) {
  Keys("5 ");
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(testing::Message() << "paused after step " << step);
    ASSERT_EQ(s.state(), State::kIdle);
    EXPECT_EQ(IDS, 4);
    EXPECT_EQ(s.Row(3), MoveNumberRow(step));
    EXPECT_TRUE(HoldsPosition(Play(2, kFour.substr(0, 2 * step))));
    EXPECT_TRUE(BoardShows(s, Play(2, kFour.substr(0, 2 * step))));
    EXPECT_TRUE(BarShown(s, true));
    EXPECT_EQ(From(s, 40, 2), CountLine(2));
    EXPECT_EQ(s.beep_marks().back(), s.keys_read());  // the pause beeped as it began
    const int beeps = s.beeps();
    Keys(step < 4 ? "  " : " ");  // resume, and pause again at the end of the next step
    EXPECT_EQ(s.beeps(), beeps + 1);
  }
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 4);
  EXPECT_EQ(Log(), LogOf(2, kFour));
  EXPECT_TRUE(HoldsPosition(Play(2, kFour)));
  EXPECT_TRUE(BarShown(s, false));
  EXPECT_TRUE(Snapshot(s) == before_) << "the screen differs from the one before the replay";
}

TEST_F(ReplayTest, ReturnBeforeTheLastStepStopsThereAndCutsTheLog) {
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("5x\r");  // x has no effect at step 1; Return stops at step 2
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 3, read + 3}));
  EXPECT_EQ(IDS, 2);
  EXPECT_EQ(Log(), LogOf(2, "1213"));
  EXPECT_TRUE(HoldsPosition(Play(2, "1213")));
  EXPECT_TRUE(BoardShows(s, Play(2, "1213")));
  EXPECT_EQ(s.Row(3), MoveNumberRow(3));
  EXPECT_TRUE(BarShown(s, false));
  EXPECT_EQ(s.Row(22), std::string(68, ' ') + "８：枚数変更");
  // The log now ends at the stopped step: an undo takes back move 2.
  Keys("6");
  EXPECT_EQ(IDS, 1);
  EXPECT_TRUE(HoldsPosition(Play(2, "12")));
  EXPECT_TRUE(BoardShows(s, Play(2, "12")));
}

TEST_F(ReplayTest, ReturnAtTheLastStepKeepsTheWholeLog) {
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("5xxx\r");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 5, read + 5}));
  EXPECT_EQ(IDS, 4);
  EXPECT_TRUE(HoldsPosition(Play(2, kFour)));
  EXPECT_TRUE(Snapshot(s) == before_);
}

TEST_F(ReplayTest, KeysAreTakenOnePerStepInTheOrderTyped) {
  Keys("5xy\r");  // x at step 1, y at step 2, Return at step 3
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 3);
  EXPECT_TRUE(HoldsPosition(Play(2, "121323")));
}

TEST_F(ReplayTest, ReturnDuringAPauseIsDroppedAndTheNextSpaceResumes) {
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("5 ");
  ASSERT_EQ(s.state(), State::kIdle);
  EXPECT_EQ(BeepsSince(s, beeps), std::vector<int>{read + 2});
  for (const char* key : {"\r", "x", "\r"}) {
    Keys(key);
    EXPECT_EQ(s.state(), State::kIdle);
    EXPECT_EQ(s.keys_left(), 0u);
    EXPECT_EQ(IDS, 4);
    EXPECT_TRUE(BoardShows(s, Play(2, "12")));
  }
  EXPECT_EQ(s.beeps(), beeps + 1);
  Keys(" ");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 4);
  EXPECT_TRUE(Snapshot(s) == before_);
}

// Typed together during step 1: the space pauses at its end, and the pause takes the Return.
TEST_F(ReplayTest, SpaceThenReturnInOneStepPausesAndDropsTheReturn) {
  Keys("5 \r");
  ASSERT_EQ(s.state(), State::kIdle);
  EXPECT_EQ(s.keys_left(), 0u);
  EXPECT_TRUE(HoldsPosition(Play(2, "12")));
  Keys(" ");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 4);
  EXPECT_TRUE(HoldsPosition(Play(2, kFour)));
}

TEST_F(GameTest, ReplayOfASolvedGameEndsWithTheCongratulation) {
  Deal(2);
  Keys(kSolve2);
  const Screen solved = Snapshot(s);
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("5");
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 1}));
  EXPECT_EQ(CongratulationShown(s), Congratulation(6));
  EXPECT_TRUE(Snapshot(s) == solved);
  // Stopped before the solution, the replay leaves the board drawn anew without the box.
  Keys("5xxxx\r");
  EXPECT_EQ(IDS, 5);
  EXPECT_EQ(s.GraphicsPixel(265, 85), kBoard);
  EXPECT_EQ(CongratulationShown(s), "");
}

// Every beep of one session against the keys read before it, where the game fixes the order.
TEST_F(GameTest, BeepsFallBetweenTheKeysWhereTheGameSoundsThem) {
  StartProgram();
  Keys(
      "1"    // count refused: the prompt again (1)
      "2"    // dealt: the source prompt (2)
      "x3"   // refused silently, the empty pole 3 too
      "1"    // 6 lifted: the destination prompt (5)
      "19"   // own pole, no pole: one beep each (6, 7)
      "2"    // 6 onto 16: the next source prompt (8)
      "1"    // 7 lifted (9)
      "2"    // 7 onto 6: the size rule's beep and the prompt's (10, 10)
      "0"    // put back: the next source prompt (11)
      "21"   // 6 back onto 7 (12, 13)
      "5"    // the replay of two moves
      " "    // paused after step 1 (15)
      "\r "  // Return dropped, space resumes
      "\r"   // stop at the last step (18), then the source prompt (18)
      "4"    // the check, then the source prompt (19)
      "6"    // undo, then the source prompt (20)
      "9");  // the end, silent
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.beep_marks(),
            (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 15, 18, 18, 19, 20}));
}

}  // namespace
}  // namespace game_test
