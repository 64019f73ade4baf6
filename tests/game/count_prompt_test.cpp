// The disk-count prompt: refused keys bring it back with a beep, 2 to 5 deal.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using CountPromptTest = GameTest;

void ExpectCountPromptShown(const Session& s) {
  EXPECT_TRUE(AtCountPrompt(s));
  EXPECT_EQ(s.Text(40, 2, 40), kCountPrompt + "     ");
  EXPECT_EQ(s.Text(0, 3, 40), std::string(40, ' '));
  EXPECT_TRUE(BoardShows(s, Position{}));
}

TEST_F(CountPromptTest, FirstPromptBeepsOnceAndWaits) {
  StartProgram();
  ExpectCountPromptShown(s);
  EXPECT_TRUE(HoldsPosition(Position{}));
  EXPECT_EQ(s.beep_marks(), std::vector<int>{0});
  EXPECT_EQ(s.keys_read(), 0);
}

// One session per key, so no fixture.
TEST(CountPrompt, EveryKeyOutsideTwoToFiveBringsThePromptBackWithOneBeep) {
  const struct {
    const char* key;
    float value;
  } cases[] = {{"0", 0}, {"1", 1}, {"6", 6}, {"7", 7}, {"8", 8},
               {"9", 9}, {"x", 0}, {" ", 0}, {"\r", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key code " << int{c.key[0]});
    Session session;
    session.Start($BAS_MAIN);
    session.Type(c.key);
    ExpectCountPromptShown(session);
    EXPECT_EQ(session.beep_marks(), (std::vector<int>{0, 1}));
    EXPECT_EQ(EN, c.value);
    session.Type("2");
    EXPECT_TRUE(HoldsPosition(Dealt(2)));
  }
}

TEST_F(CountPromptTest, OneThenSixThenThreeDealsThreeAfterThreePrompts) {
  StartProgram();
  Keys("16");
  ExpectCountPromptShown(s);
  Keys("3");
  EXPECT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(EN, 3);
  EXPECT_TRUE(HoldsPosition(Dealt(3)));
  // Prompt, prompt again after 1 and after 6, then the first move's prompt.
  EXPECT_EQ(s.beep_marks(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CountPromptTest, AnyRunOfRefusedKeysTypedAtOnceIsRefusedKeyByKey) {
  StartProgram();
  Keys("0169x \r");
  ExpectCountPromptShown(s);
  EXPECT_EQ(s.beep_marks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Keys("4");
  EXPECT_TRUE(HoldsPosition(Dealt(4)));
}

// Command 8 redraws the board before it asks: the old count line and disks are gone, and stay
// gone while refused keys come.
TEST_F(CountPromptTest, CommandEightAsksAgainOnAnEmptyBoard) {
  Deal(5);
  Keys("13");
  Keys("8");
  ExpectCountPromptShown(s);
  Keys("7x");
  ExpectCountPromptShown(s);
  EXPECT_EQ(From(s, 40, 2), kCountPrompt);
  Keys("2");
  EXPECT_EQ(EN, 2);
  EXPECT_EQ(IDS, 0);
  EXPECT_TRUE(HoldsPosition(Dealt(2)));
  EXPECT_TRUE(BoardShows(s, Dealt(2)));
  EXPECT_EQ(s.Row(3), MoveNumberRow(1));
}

}  // namespace
}  // namespace game_test
