// The beep's samples: a square tone of its pitch with soft edges, then silence.
#include "screen/units/beep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace screen {
namespace {

TEST(Beep, ASoftEdgedSquareToneOfItsPitchThenSilence) {
  const std::vector<std::int16_t> samples = BeepSamples();
  const int tone = static_cast<int>(kBeepToneSeconds * kBeepSampleRate);
  const int gap = static_cast<int>(kBeepGapSeconds * kBeepSampleRate);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(tone + gap));

  // Soft edges: the first and last samples of the tone are far below the full amplitude,
  // which the middle reaches.
  EXPECT_LT(std::abs(samples[0]), kBeepAmplitude / 10);
  EXPECT_LT(std::abs(samples[tone - 1]), kBeepAmplitude / 10);
  EXPECT_EQ(std::abs(samples[tone / 2]), kBeepAmplitude);
  int loudest = 0, crossings = 0;
  for (int i = 0; i < tone; ++i) {
    loudest = std::max(loudest, std::abs(int{samples[i]}));
    if (i > 0 && (samples[i] > 0) != (samples[i - 1] > 0)) ++crossings;
  }
  EXPECT_EQ(loudest, kBeepAmplitude);
  // Two sign changes a period: the tone's pitch over its length.
  EXPECT_NEAR(crossings, 2 * kBeepToneHz * kBeepToneSeconds, 1);
  for (int i = tone; i < tone + gap; ++i)
    ASSERT_EQ(samples[i], 0) << "sample " << i << " of the silence";
}

}  // namespace
}  // namespace screen
