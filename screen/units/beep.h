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

// The device's buffer, in frames (samples of the one channel): the driver's thread takes one
// buffer of the queue at a time and wakes once a buffer while the device is open, whether a
// beep plays or not. 2048 frames are 42.7 ms: a beep queued just after the driver took a buffer
// waits for the next, so it starts within 43 ms of its prompt (within about 50 ms, where a sound
// server holds a little more ahead), and the thread wakes 23 times a second, half as often as
// with 1024 frames (21 ms). 4096 would be 85 ms, a beep heard late after its key.
inline constexpr int kBeepBufferFrames = 2048;
// An open sound device keeps its driver's thread waking; it is closed after this much silence.
// A player types about a key a second, and every prompt beeps: a shorter linger would close the
// device between most keys, and reopening it (a thread, a sound server's connection: tens of
// milliseconds) would delay the beep after. One second of silence costs 23 wake-ups.
inline constexpr double kSoundLingerSeconds = 1.0;
// DEPARTURE: a flood of keys beeps at every prompt; beyond this much sound already waiting, a
// beep is left out, so the queue (and the memory it takes) stays bounded.
inline constexpr double kMaxQueuedSoundSeconds = 3.0;

// One beep's samples: the tone, then the silence.
std::vector<std::int16_t> BeepSamples();

}  // namespace screen
