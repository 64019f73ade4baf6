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
// The device is handled on a thread of its own, started by a beep and ended with the device:
// opening or closing a device waits for the driver (tens of milliseconds, or for ever when a
// sound server hangs), and neither a key, a replay's picture nor the end of the program may
// wait for that. The program only counts the beeps it asks for.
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
    std::condition_variable wake;   // a beep came, or the program ends
    std::condition_variable ended;  // the thread is done
    int pending = 0;                // beeps asked for and not yet queued
    bool running = false;           // a thread is there to take them
    bool quit = false;              // the program ends
    SoundRetry retry;
  };

  static void Run(Shared& shared);
  void Join();

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  SDL_Thread* thread_ = nullptr;
  bool stopped_ = false;
  bool hung_ = false;  // the thread was left hanging in the driver
};

}  // namespace screen
