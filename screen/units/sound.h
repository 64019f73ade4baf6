// What plays the beep: the sound part of a platform layer, or nothing.
#pragma once

namespace screen {

class Sound {
 public:
  virtual ~Sound() = default;
  // Queues one beep and returns at once; never waits for a device.
  virtual void Beep() = 0;
  // Ends the sound before the platform closes, waiting a moment at most. False when a sound
  // device hangs and keeps what plays it: the process then ends without closing anything more
  // of the platform, which would wait for that device too.
  virtual bool Stop() { return true; }
};

// The sound part that plays nothing: every beep is silent.
class SilentSound final : public Sound {
 public:
  void Beep() override {}
};

}  // namespace screen
