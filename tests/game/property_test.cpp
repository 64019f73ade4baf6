// Random key sequences with fixed seeds: whenever the program asks for the next move, every
// invariant of the soak holds (the position lawful, the log leading to it from the deal, the
// picture showing it) and the whole board shows the position.
#include <random>

#include "tests/game/game_fixture.h"
#include "tests/soak/invariants.h"

namespace game_test {
namespace {

// Keys in proportion: mostly poles, sometimes a put-back, a command or a key of no meaning.
// No 9: the end is tested on its own.
const std::string kKeys = "111111222222333333000446678xx \r5";

class Property : public ::testing::TestWithParam<unsigned> {};

TEST_P(Property, RandomKeysKeepThePositionLawfulShownAndLogged) {
  std::mt19937 rng(GetParam());
  std::uniform_int_distribution<std::size_t> pick(0, kKeys.size() - 1);
  Session s;
  s.Start($BAS_MAIN);
  std::string typed;
  int checked = 0;
  for (int k = 0; k < 400; ++k) {
    char key = kKeys[pick(rng)];
    // Replays cost three pauses a step; keep them to short logs.
    if (key == '5' && AtSourcePrompt(s) && IDS > 4) key = 'x';
    typed += key;
    s.Type(std::string(1, key));
    ASSERT_TRUE(s.waiting()) << "after keys \"" << typed << "\"";
    if (AtSourcePrompt(s)) {
      ASSERT_EQ(soak::CheckAtSourcePrompt(), "") << "after keys \"" << typed << "\"";
      ASSERT_EQ(soak::CheckPicture(s.model(), 0, N(IDS) + 1), "")
          << "after keys \"" << typed << "\"";
      ASSERT_TRUE(BoardShows(s, Current())) << "after keys \"" << typed << "\"";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Property, ::testing::Range(1u, 17u));

}  // namespace
}  // namespace game_test
