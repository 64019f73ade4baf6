// The SDL sound part: plays the beeps through SDL's audio device, on a thread of its own.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "screen/sound.h"

namespace screen {

// The audio device: opened when a beep comes, closed after a second of silence. Where there is
// no device the beeps are silent; the reason is told once.
//
// The device is handled on a thread of its own, started by a beep and ended with the device:
// closing a device waits for the driver's own thread, tens of milliseconds, and a key or a
// replay's picture must never wait for that. The program only counts the beeps it asks for.
class SdlSound final : public Sound {
 public:
  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Beep() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  void Join();
  // How long the sound queued now takes to play.
  Clock::duration Playing() const;
  bool Open();
  void Close();

  SDL_Thread* thread_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  int pending_ = 0;               // beeps asked for and not yet queued
  bool running_ = false;          // a thread is there to take them
  bool quit_ = false;             // the window is closing
  bool failed_ = false;           // no device could be opened: every beep is silent
  SDL_AudioDeviceID device_ = 0;  // the beeper's thread alone touches it
};

}  // namespace screen
