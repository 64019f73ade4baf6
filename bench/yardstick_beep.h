// What the benchmark's yardsticks do at every key besides their picture when they do the game's
// whole work (--beep), as the game does at every prompt: a beep through SDL's audio, with the
// game's samples, device spec, bound and linger, and the flash of the window's border, the
// game's pixels for the game's time. The yardstick draws the frame its own way; this keeps the
// device and the times.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "screen/units/beep.h"
#include "screen/units/status.h"

namespace bench {

inline double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The audio device, opened at the first beep and closed once the queued sound and the linger
// are over, as the game keeps it; on the caller's thread, the least a program can do. SDL's
// audio subsystem alone: the caller needs no SDL video for it.
class Beeper {
 public:
  Beeper() = default;
  ~Beeper() { Close(); }
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Queues one beep, within the game's bound, opening the device first where none is open.
  void Beep() {
    if (device_ == 0 && !Open()) return;
    const auto bytes = static_cast<Uint32>(samples_.size() * sizeof samples_[0]);
    if (SDL_GetQueuedAudioSize(device_) <=
        screen::kMaxQueuedSoundSeconds * screen::kBeepSampleRate * sizeof samples_[0])
      SDL_QueueAudio(device_, samples_.data(), bytes);
    quiet_at_ = SteadyNow() + Playing();
  }

  // Seconds until the device may close; negative when none is open.
  double Left() const {
    return device_ == 0 ? -1 : std::max(0.0, quiet_at_ + screen::kSoundLingerSeconds - SteadyNow());
  }

  // Closes the device once its sound and its linger are over.
  void Serve() {
    if (device_ == 0 || SteadyNow() < quiet_at_ + screen::kSoundLingerSeconds) return;
    if (SDL_GetQueuedAudioSize(device_) != 0) {
      quiet_at_ = SteadyNow() + Playing();  // the driver plays later than reckoned
      return;
    }
    Close();
  }

 private:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = screen::kBeepSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = screen::kBeepBufferFrames;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(std::exchange(device_, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  double Playing() const {
    return SDL_GetQueuedAudioSize(device_) /
           (sizeof(std::int16_t) * static_cast<double>(screen::kBeepSampleRate));
  }

  const std::vector<std::int16_t> samples_ = screen::BeepSamples();
  SDL_AudioDeviceID device_ = 0;
  double quiet_at_ = 0;  // when the queued sound will have played
};

// The flash's times: a beep shows the frame, or only moves its end while it shows.
class FlashTimes {
 public:
  // A beep: true when the frame is to be drawn, false when it shows already.
  bool Beep() { return std::exchange(ends_, SteadyNow() + screen::kFlashSeconds) < 0; }
  // Seconds until the frame is to go; negative when none shows.
  double Left() const { return ends_ < 0 ? -1 : std::max(0.0, ends_ - SteadyNow()); }
  // True once, when the frame is to go now.
  bool Over() {
    if (ends_ < 0 || SteadyNow() < ends_) return false;
    ends_ = -1;
    return true;
  }

 private:
  double ends_ = -1;
};

// Seconds until the next of two times (negative: none), as a wait's time-out.
inline double Sooner(double a, double b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace bench
