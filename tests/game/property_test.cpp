// Random key sequences with fixed seeds: whenever the program asks for the next move, the
// position must be lawful, the screen must show it, and the log must lead to it from the deal.
#include <algorithm>
#include <random>

#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Keys in proportion: mostly poles, sometimes a put-back, a command or a key of no meaning.
// No 9: the end is tested on its own.
const std::string kKeys = "111111222222333333000446678xx \r5";

void CheckPosition(const Session& s) {
  const int disks = N(EN);
  ASSERT_GE(disks, 2);
  ASSERT_LE(disks, 5);
  const Position now = Current();
  ASSERT_EQ(BES[1] + BES[2] + BES[3], 2 * EN) << Describe(now);
  std::vector<int> codes;
  for (int pole = 1; pole <= 3; ++pole) {
    EXPECT_EQ(BJO[pole][0], 99) << "pole " << pole;
    for (std::size_t level = 1; level < now[pole].size(); ++level)
      EXPECT_LE(SizeOf(now[pole][level]), SizeOf(now[pole][level - 1])) << Describe(now);
    codes.insert(codes.end(), now[pole].begin(), now[pole].end());
  }
  std::vector<int> all;
  for (int level = 1; level <= disks; ++level) {
    all.push_back(8 - level);
    all.push_back(18 - level);
  }
  std::sort(codes.begin(), codes.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(codes, all) << "every disk once: " << Describe(now);

  // The logged moves, made on a fresh deal, are lawful, move the logged disks and lead here.
  Position replayed = Dealt(disks);
  for (int n = 1; n <= N(IDS); ++n) {
    const int from = N(IDO[n][0]), to = N(IDO[n][1]);
    ASSERT_TRUE(Allowed(replayed, from, to))
        << "logged move " << n << ": " << from << " to " << to << " on " << Describe(replayed);
    EXPECT_EQ(IDO[n][2], replayed[from].back()) << "disk code of logged move " << n;
    Apply(replayed, from, to);
  }
  EXPECT_EQ(replayed, now) << "the log leads to " << Describe(replayed) << ", the state holds "
                           << Describe(now);

  EXPECT_TRUE(BoardShows(s, now));
  EXPECT_EQ(s.Row(3), MoveNumberRow(N(IDS) + 1));
}

// Failures recorded so far in the running test.
int Failures() {
  return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

TEST(Property, RandomKeysKeepThePositionLawfulShownAndLogged) {
  for (unsigned seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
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
        const int failures = Failures();
        CheckPosition(s);
        ++checked;
        if (Failures() != failures) FAIL() << "after keys \"" << typed << "\"";
      }
    }
    EXPECT_GT(checked, 100);
  }
}

}  // namespace
}  // namespace game_test
