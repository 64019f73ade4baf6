// The backend of the real window: the SDL video, input and sound parts as the primitives of the
// paced backend.
#pragma once

#include <memory>
#include <string>

#include "screen/sdl/video.h"
#include "screen/startup.h"
#include "screen/units/keys.h"
#include "screen/units/paced_backend.h"
#include "screen/units/sound.h"

namespace screen {

class SdlBackend final : public PacedBackend {
 public:
  SdlBackend();
  ~SdlBackend() override = default;

  // Opens the window, and the sound part that plays the beeps (a silent one when muted). False,
  // with the reason, when there is no window to be had.
  bool Open(const char* title, const StartSettings& settings, std::string& error);

  // Ends the sound, waiting a moment at most; false when its device hangs (see Sound::Stop).
  bool StopSound() { return sound_ == nullptr || sound_->Stop(); }

  void Beep() override;

 private:
  void PumpEvents() override;
  void Sleep(double seconds, bool key_ends) override;
  void SleepUntilEvent() override;
  bool NeedsPresent() const override { return video_.NeedsPresent(); }
  void Present() override { video_.Present(); }
  double RefreshSeconds() const override { return video_.refresh(); }

  // Waits for one event (milliseconds, or -1 for as long as it takes) and handles it with every
  // other pending one.
  void WaitFor(int milliseconds);
  void Handle(const SDL_Event& event);

  SdlVideo video_;  // first in, last out: SDL itself goes with it
  std::unique_ptr<Sound> sound_;
  KeyTranslator translator_;
};

}  // namespace screen
