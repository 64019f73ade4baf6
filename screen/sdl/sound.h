// The SDL sound part: plays the beeps through SDL's audio device, on a thread of its own.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "screen/units/sound.h"
#include "screen/units/sound_retry.h"

namespace screen {

// The audio device: opened when a beep comes, closed after a second of silence. Where it cannot
// be opened the beeps are silent, the reason is told once, and a beep a few seconds later tries
// again.
//
// Opening and closing the device are done on a thread of its own, started by a beep and ended
// with the device: they wait for the driver (tens of milliseconds, or for ever when a sound
// server hangs), and neither a key, a replay's picture nor the end of the program may wait for
// that. While the device is open a beep queues its samples itself (SDL_QueueAudio takes the
// device's lock only for a copy, never while the driver plays or waits), so that a beep wakes
// no thread; the device's thread wakes only when the sound and its linger may be over.
class SdlSound final : public Sound {
 public:
  SdlSound();
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Beep() override;
  bool Stop() override;

  // How long Stop waits for the thread to close the device.
  static constexpr std::chrono::milliseconds kStopGrace{150};

 private:
  using Clock = std::chrono::steady_clock;

  // What the program and the thread share. The thread holds it too, so that a thread left
  // hanging in a driver never touches freed memory.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;   // a beep came for a closed device, or the program ends
    std::condition_variable ended;  // the thread is done
    int pending = 0;                // beeps asked for while no device was open, not yet queued
    bool running = false;           // a thread is there to take them
    bool quit = false;              // the program ends
    SDL_AudioDeviceID device = 0;   // open, and queued to by a beep; 0 while opening or closing
    Clock::time_point quiet_at{};   // when the sound queued so far will have played
    SoundRetry retry;
  };

  static void Run(Shared& shared);
  // Queues beeps on the open device, as many as fit the bound, and notes when they end. Under
  // the shared mutex.
  static void Queue(Shared& shared, int beeps);
  void Join();

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  SDL_Thread* thread_ = nullptr;
  bool stopped_ = false;
  bool hung_ = false;  // the thread was left hanging in the driver
};

}  // namespace screen
