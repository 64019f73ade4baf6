// Whole screens compared pixel by pixel with the pictures kept in tests/golden.
//
// After a deliberate change of the picture, look at the new screens and rewrite the files with
//   make golden
// (UPDATE_GOLDEN=1 build/game_tests --gtest_filter='Golden*'). A failing comparison writes what
// the game showed beside the golden file as NAME.actual.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "game/game.h"
#include "screen/testing/png.h"
#include "screen/testing/testing.h"

namespace {

struct Scene {
  const char* name;
  const char* keys;  // a script: \r for the Return key
  const char* shows;
};

// The moves of the solved scene solve the game of two disks per set in its fewest moves.
const Scene kScenes[] = {
    {"deal", "3", "the board with three disks per set dealt, the first source prompt"},
    {"lifted", "4132", "a move made to pole 3 and the top disk of pole 2 lifted"},
    {"solved", "2121323232131", "two disks per set solved in 6 moves, the congratulation"},
};

void PrintTo(const Scene& scene, std::ostream* out) {
  *out << scene.name;
}

class GoldenScreen : public testing::TestWithParam<Scene> {};

std::string GoldenPath(const std::string& name, const char* suffix) {
  return std::string(SOURCE_DIR) + "/tests/golden/" + name + suffix;
}

TEST_P(GoldenScreen, MatchesPixelForPixel) {
  const Scene& scene = GetParam();
  screen::testing::Session session;
  session.Start($BAS_MAIN);
  session.Type(screen::testing::DecodeScript(scene.keys));
  ASSERT_TRUE(session.waiting()) << scene.shows;

  const std::string golden = GoldenPath(scene.name, ".png");
  const std::string actual = GoldenPath(scene.name, ".actual.png");
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(session.WritePng(golden)) << "cannot write " << golden;
    return;
  }

  const screen::Image seen = screen::ScreenImage(session.model());
  screen::Image expected;
  if (!screen::ReadPng(golden, expected)) {
    session.WritePng(actual);
    FAIL() << "no golden file " << golden << "; see " << actual;
  }
  ASSERT_EQ(expected.width, seen.width);
  ASSERT_EQ(expected.height, seen.height);

  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * seen.width + x;
      const std::uint32_t want = expected.rgb[at] & 0xFFFFFF, got = seen.rgb[at] & 0xFFFFFF;
      if (want == got) continue;
      if (differing++ == 0)
        first << "first at (" << x << "," << y << "): golden " << std::hex << want << ", shown "
              << got;
    }
  }
  if (differing != 0) session.WritePng(actual);
  EXPECT_EQ(differing, 0) << scene.shows << "; " << first.str() << "; see " << actual;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenScreen, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
