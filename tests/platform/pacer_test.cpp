// The statement clock against real time, on a clock the test drives: the program's statements
// take no time of their own here, so every second that passes is one the pacer waited.
#include "screen/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "screen/clock_rate.h"

namespace screen {
namespace {

class PacerTest : public ::testing::Test {
 protected:
  // A counting pause of the replay's length, served every kServiceStatements as the runtime
  // does; gives the real time it took.
  double BusyPause() {
    const double start = time;
    const std::uint64_t end = statements + kPauseStatements;
    while (statements < end) {
      statements = std::min(end, statements + kServiceStatements);
      pacer.Service(statements, nullptr);
    }
    pacer.CatchUp(statements, nullptr);
    return time - start;
  }

  double time = 1000;
  std::uint64_t statements = 0;
  int waits = 0;
  Pacer pacer{[this] { return time; },
              [this](double seconds) {
                // As a real wait: in whole milliseconds, at least one.
                ++waits;
                time += std::max(1.0, std::ceil(seconds * 1000)) / 1000;
              }};
};

TEST_F(PacerTest, ABusyPauseLastsItsRealTimeSleepingThroughIt) {
  EXPECT_NEAR(BusyPause(), kPauseSeconds, 0.001);
  EXPECT_LE(waits, 11);  // one a service at most
  EXPECT_NEAR(BusyPause(), kPauseSeconds, 0.001);
}

TEST_F(PacerTest, ALongDebtIsForgivenSoALaterPauseKeepsItsLength) {
  time += 5;  // a slow start
  pacer.Service(statements, nullptr);
  EXPECT_NEAR(pacer.Ahead(statements), 0, 1e-12);
  EXPECT_NEAR(BusyPause(), kPauseSeconds, 0.001);
}

}  // namespace
}  // namespace screen
