/*
 * Builds one beep as signed 16-bit mono samples: a square wave faded at both ends, then zeros that
 * are left from the vector's initial fill.
 */
#include "screen/units/beep.h"

#include <algorithm>
#include <cmath>

namespace screen {

std::vector<std::int16_t> BeepSamples() {
  const int tone = static_cast<int>(kBeepToneSeconds * kBeepSampleRate);
  const int gap = static_cast<int>(kBeepGapSeconds * kBeepSampleRate);
  const int ramp = static_cast<int>(kBeepRampSeconds * kBeepSampleRate);
  const int half_period = kBeepSampleRate / kBeepToneHz / 2;
  std::vector<std::int16_t> samples(tone + gap, 0);
  for (int i = 0; i < tone; ++i) {
    // With a ramp of 48 samples, the first is 6000 / 48 = 125.
    const double edge = std::min({1.0, (i + 1.0) / ramp, (tone - i) / static_cast<double>(ramp)});
    const int sign = (i / half_period) % 2 == 0 ? 1 : -1;
    samples[i] = static_cast<std::int16_t>(std::lround(sign * kBeepAmplitude * edge));
  }
  return samples;
}

}  // namespace screen
