// The beep's sound: a short square tone and a silence after it, so that beeps in a row stay
// apart. Free of any platform: a sound part plays these samples its own way.
#pragma once

#include <cstdint>
#include <vector>

namespace screen {

inline constexpr int kBeepSampleRate = 48000;  // samples a second, mono, 16 bits
inline constexpr int kBeepToneHz = 2000;
inline constexpr double kBeepToneSeconds = 0.070;
inline constexpr double kBeepGapSeconds = 0.050;
inline constexpr double kBeepRampSeconds = 0.001;  // soft edges, no clicks
inline constexpr std::int16_t kBeepAmplitude = 6000;

// An open sound device wakes the process a hundred times a second; it is closed after this much
// silence.
inline constexpr double kSoundLingerSeconds = 1.0;
// DEPARTURE: a flood of keys beeps at every prompt; beyond this much sound already waiting, a
// beep is left out, so the queue (and the memory it takes) stays bounded.
inline constexpr double kMaxQueuedSoundSeconds = 3.0;

// One beep's samples: the tone, then the silence.
std::vector<std::int16_t> BeepSamples();

}  // namespace screen
