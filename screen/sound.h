// What plays the beep: the sound part of a platform layer, or nothing.
#pragma once

namespace screen {

class Sound {
 public:
  virtual ~Sound() = default;
  // Queues one beep and returns at once; never waits for a device.
  virtual void Beep() = 0;
};

// The sound part that plays nothing: every beep is silent.
class SilentSound final : public Sound {
 public:
  void Beep() override {}
};

}  // namespace screen
