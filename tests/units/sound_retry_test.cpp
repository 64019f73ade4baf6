// After a failed opening of the sound device a later beep tries again, a few seconds on; the
// lack of sound is told once in the program's life.
#include "screen/units/sound_retry.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(SoundRetry, TriesAgainOnlyAFewSecondsAfterAFailureAndTellsOnce) {
  enum Step { kMay, kMayNot, kFail, kOpen };
  struct Case {
    double at;
    Step step;
    bool told = false;  // for kFail: whether this failure is the one told
  };
  const double t = 1000;
  const double r = kSoundRetrySeconds;
  const Case cases[] = {
      {t, kMay},  // nothing failed yet
      {t, kFail, true},
      {t + 0.1, kMayNot},
      {t + r - 0.01, kMayNot},
      {t + r, kMay},
      {t + r + 0.5, kFail},  // a try that took half a second: the wait counts from its end
      {t + 2 * r, kMayNot},
      {t + 2 * r + 0.5, kMay},
      {t + 2 * r + 0.5, kOpen},
      {t + 2 * r + 0.6, kMay},  // the device is there: every beep may use it
      {t + 2 * r + 10, kFail},  // gone again: silent for a while, not told again
      {t + 2 * r + 11, kMayNot},
      {t + 3 * r + 10, kMay},
  };
  SoundRetry retry;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at - t << " s, step " << c.step);
    switch (c.step) {
      case kMay:
        EXPECT_TRUE(retry.MayTry(c.at));
        break;
      case kMayNot:
        EXPECT_FALSE(retry.MayTry(c.at));
        break;
      case kFail:
        EXPECT_EQ(retry.Failed(c.at), c.told);
        break;
      case kOpen:
        retry.Opened();
        break;
    }
  }
}

TEST(SoundRetry, WaitsAFewSecondsNotMore) {
  EXPECT_GE(kSoundRetrySeconds, 2.0);   // not at every key of a player typing on
  EXPECT_LE(kSoundRetrySeconds, 10.0);  // a late sound server is heard soon
}

}  // namespace
}  // namespace screen
