// The completion check: which positions are solved, the congratulation, and when it shows again.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using CompletionTest = GameTest;

::testing::AssertionResult CongratulationBoxShown(const Session& s) {
  const auto [x1, y1, x2, y2] = kCongratulationBox;
  const std::array<int, 2> inside[] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {265, 85}};
  for (auto [x, y] : inside) {
    if (s.GraphicsPixel(x, y) != kOutline)
      return ::testing::AssertionFailure()
             << "(" << x << "," << y << ") is colour " << int{s.GraphicsPixel(x, y)};
  }
  const std::array<int, 2> outside[] = {{x1 - 1, 85}, {x2 + 1, 85}, {265, y1 - 1}, {265, y2 + 1}};
  for (auto [x, y] : outside) {
    if (s.GraphicsPixel(x, y) != kBoard)
      return ::testing::AssertionFailure()
             << "outside (" << x << "," << y << ") is colour " << int{s.GraphicsPixel(x, y)};
  }
  return ::testing::AssertionSuccess();
}

void ExpectCongratulated(const Session& s, int moves) {
  EXPECT_TRUE(CongratulationBoxShown(s));
  EXPECT_EQ(CongratulationShown(s), Congratulation(moves));
  EXPECT_EQ(s.CellAt(5, 5).colour, kGrey);
  EXPECT_EQ(s.CellAt(33, 5).colour, kGrey);
  // Back to black for everything printed afterwards: the source prompt on the same row.
  EXPECT_EQ(s.CellAt(66, 5).colour, kBlack);
  EXPECT_EQ(s.model().colour(), kBlack);
}

void ExpectNotCongratulated(const Session& s) {
  EXPECT_EQ(s.GraphicsPixel(30, 70), kBoard);
  EXPECT_EQ(s.GraphicsPixel(265, 85), kBoard);
  EXPECT_EQ(CongratulationShown(s), "");
  EXPECT_EQ(s.model().colour(), kBlack);
}

// Both sets complete, each alone on a pole, in all six ways, and all disks on one pole: the
// moves of a game of two disks a set that lead there, the number of pole conditions met, and
// whether it is solved.
struct Ending {
  const char* name;
  std::string moves;
  float f;
  bool solved;
};
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

const Ending kEndings[] = {
    {"FirstOn1SecondOn2TheDeal", "", 0, false},
    {"FirstOn1SecondOn3", "212313", 1, false},
    {"FirstOn2SecondOn1", "121323232131313212", 2, true},
    {"FirstOn2SecondOn3", "212313131232", 2, true},
    {"FirstOn3SecondOn1", kSolve2, 2, true},
    {"FirstOn3SecondOn2", "121323", 1, false},
    {"AllOnPole1", "1323213131", 0, false},
    {"AllOnPole2", "1323123232", 0, false},
    {"AllOnPole3", "12132121231313", 0, false},
};

class SolvedWhen : public ::testing::TestWithParam<Ending> {};

TEST_P(SolvedWhen, EachSetIsAloneAndOffItsStartingPole) {
  const Ending& c = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  s.Type("2");
  if (c.moves.empty()) {
    s.Type("4");  // only runs the check
  } else {
    s.Type(c.moves.substr(0, c.moves.size() - 2));
  }
  const int beeps = s.beeps(), read = s.keys_read();
  if (!c.moves.empty()) s.Type(c.moves.substr(c.moves.size() - 2));
  ASSERT_TRUE(AtSourcePrompt(s));
  ASSERT_TRUE(HoldsPosition(Play(2, c.moves)));
  EXPECT_EQ(F, c.f);
  if (c.solved) {
    ExpectCongratulated(s, static_cast<int>(c.moves.size() / 2));
    // Destination prompt, congratulation, next source prompt.
    EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 2, read + 2}));
  } else {
    ExpectNotCongratulated(s);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, SolvedWhen, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

class EveryCount : public ::testing::TestWithParam<int> {};

TEST_P(EveryCount, IsSolvedAndCongratulatedWithItsMoveCount) {
  const int disks = GetParam();
  Session s;
  s.Start($BAS_MAIN);
  s.Type(std::to_string(disks) + kSolutions[disks]);
  const int moves = static_cast<int>(kSolutions[disks].size() / 2);
  EXPECT_EQ(IDS, moves);
  EXPECT_TRUE(BoardShows(s, Play(disks, kSolutions[disks])));
  ExpectCongratulated(s, moves);
  EXPECT_EQ(s.Row(3), MoveNumberRow(moves + 1));
}

INSTANTIATE_TEST_SUITE_P(Disks, EveryCount, ::testing::Range(2, 6));

TEST_F(CompletionTest, FourAndAPutBackOnASolvedPositionCongratulateAgain) {
  Deal(2);
  Keys(kSolve2);
  ExpectCongratulated(s, 6);

  int beeps = s.beeps(), read = s.keys_read();
  Keys("4");
  ASSERT_TRUE(AtSourcePrompt(s));
  ExpectCongratulated(s, 6);
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 1}));

  beeps = s.beeps(), read = s.keys_read();
  Keys("10");
  ASSERT_TRUE(AtSourcePrompt(s));
  ExpectCongratulated(s, 6);
  EXPECT_EQ(IDS, 6);
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 2, read + 2}));
}

// A move from a solved position leaves it unsolved; the old box stays until the board is drawn.
TEST_F(CompletionTest, TheMoveAfterASolutionIsNotCongratulatedButTheBoxStays) {
  Deal(2);
  Keys(kSolve2);
  const int beeps = s.beeps(), read = s.keys_read();
  Keys("13");  // size 6 of the second set onto the first set's 6
  EXPECT_TRUE(HoldsPosition(Play(2, kSolve2 + "13")));
  EXPECT_EQ(BeepsSince(s, beeps), (std::vector<int>{read + 1, read + 2}));
  EXPECT_TRUE(CongratulationBoxShown(s));
  EXPECT_EQ(CongratulationShown(s), Congratulation(6));
  EXPECT_EQ(s.Row(3), MoveNumberRow(8));
}

}  // namespace
}  // namespace game_test
