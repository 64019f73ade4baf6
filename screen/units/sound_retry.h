// When the sound device could not be opened: a later beep tries again, but not before a few
// seconds have passed, so that a sound server that starts after the game is used once it is
// there, and a machine without one is not asked at every key. Free of any platform; times are
// seconds on any steady clock.
#pragma once

#include <utility>

namespace screen {

// The least time between a failed opening of the device and the next try.
inline constexpr double kSoundRetrySeconds = 3.0;

class SoundRetry {
 public:
  // Whether a beep at this time may try to open the device; a beep that may not is silent.
  bool MayTry(double now) const { return !failing_ || now >= next_try_; }
  // The device opened: a later failure waits afresh.
  void Opened() { failing_ = false; }
  // A try ended in failure at this time. True only the first time in the program's life: the
  // lack of sound is told once.
  bool Failed(double now) {
    failing_ = true;
    next_try_ = now + kSoundRetrySeconds;
    return !std::exchange(told_, true);
  }

 private:
  bool failing_ = false;
  double next_try_ = 0;
  bool told_ = false;
};

}  // namespace screen
