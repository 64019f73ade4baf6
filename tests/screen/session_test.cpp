#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/testing.h"

namespace screen::testing {
namespace {

void EchoTwice() {
  for (;;) {
    $PbCheckTrapMsg();
    std::string k = $PfINPUT241(1);
    $PsBEEP();
    $PsPRINT5(k + k, 2);
    if (k == "q") $PsEND();
  }
}

TEST(Session, RunsUntilKeysRunOutThenResumes) {
  Session s;
  s.Start(EchoTwice);
  EXPECT_EQ(s.state(), State::kWaiting);
  s.Type("ab");
  EXPECT_EQ(s.Row(0), "aabb");
  EXPECT_EQ(s.beeps(), 2);
  s.Type("q");
  EXPECT_TRUE(s.ended());
}

TEST(Session, DestroyedWhileWaiting) {
  Session s;
  s.Start(EchoTwice);
  s.Type("x");
}

}  // namespace
}  // namespace screen::testing
