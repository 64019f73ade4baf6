// What the page tells a screen reader, read off the screen as the game draws it: the screen's
// texts, and each pole's disks from the bottom with their set's colour and their size among the
// disks in play, on every kind of screen.
#include "game/spoken.h"

#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// The pole lines a position gives: 白 for the first set, 青 for the second, 灰 for the top disk
// of `lifted`; sizes counted from 1 for the smallest in play.
std::vector<std::string> PolesSaid(const Position& p, int disks, int lifted = 0) {
  const char* names[] = {"", "１", "２", "３"};
  std::vector<std::string> lines;
  for (int pole = 1; pole <= 3; ++pole) {
    std::string text = std::string(names[pole]) + "：";
    if (p[pole].empty()) text += "なし";
    for (std::size_t i = 0; i < p[pole].size(); ++i) {
      const int code = p[pole][i];
      const bool top = i + 1 == p[pole].size();
      if (i > 0) text += ' ';
      text += (pole == lifted && top) ? "灰" : puzzle::SecondSet(code) ? "青" : "白";
      text += std::to_string(puzzle::SizeOf(code) - (8 - disks) + 1);
    }
    lines.push_back(text);
  }
  return lines;
}

std::vector<std::string> Said(const Session& s) {
  std::vector<std::string> texts;
  for (const screen::SpokenLine& line : SpokenScreen(s.model()))
    texts.push_back(line.text);
  return texts;
}

std::vector<std::string> PolesOf(const std::vector<std::string>& said) {
  return std::vector<std::string>(said.end() - std::min<std::size_t>(3, said.size()), said.end());
}

bool Says(const std::vector<std::string>& said, const std::string& text) {
  return std::find(said.begin(), said.end(), text) != said.end();
}

TEST_F(GameTest, TheSpokenScreenSaysThePromptTheMoveAndThePoles) {
  StartProgram();
  EXPECT_TRUE(Says(Said(s), "円盤の数を入力して！（２から５枚）?"));
  for (int disks = 2; disks <= 5; ++disks) {
    Keys("8" + std::to_string(disks));
    const auto said = Said(s);
    EXPECT_EQ(PolesOf(said), PolesSaid(puzzle::Dealt(disks), disks)) << disks << " disks";
    EXPECT_TRUE(Says(said, "1 回目")) << disks << " disks";
    EXPECT_TRUE(Says(said, "移動する")) << disks << " disks";
  }
  Keys("82");
  Keys("13");
  EXPECT_EQ(PolesOf(Said(s)), PolesSaid(puzzle::Play(2, "13"), 2));
  Keys("1");
  auto said = Said(s);
  EXPECT_EQ(PolesOf(said), PolesSaid(puzzle::Play(2, "13"), 2, 1));
  EXPECT_TRUE(Says(said, "移動先の")) << "the destination prompt";
  EXPECT_TRUE(Says(said, "2 回目"));
  Keys(
      "0"
      "31" +
      kSolve2);
  said = Said(s);
  EXPECT_TRUE(Says(said, puzzle::Congratulation(2 + static_cast<int>(kSolve2.size()) / 2)))
      << "the congratulation; the screen reads " << ::testing::PrintToString(said);
  Keys("5 ");  // a replay, paused in its first step
  said = Said(s);
  EXPECT_TRUE(Says(said, "リターンキーで中断　スペースキーで停止／再開"));
  EXPECT_TRUE(Says(said, "1 回目")) << "the replay's step";
  Keys(" \r9");
  EXPECT_TRUE(Said(s).empty()) << "the cleared screen says nothing";
}

}  // namespace
}  // namespace game_test
