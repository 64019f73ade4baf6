// The backend of the real window: ties the SDL video, input and sound parts and the pacer to
// the runtime.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "screen/backend.h"
#include "screen/sdl/video.h"
#include "screen/startup.h"
#include "screen/units/keys.h"
#include "screen/units/pacer.h"
#include "screen/units/sound.h"

namespace screen {

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override = default;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window, and the sound part that plays the beeps (a silent one when muted). False,
  // with the reason, when there is no window to be had.
  bool Open(const char* title, const StartSettings& settings, std::string& error);

  // Ends the sound, waiting a moment at most; false when its device hangs (see Sound::Stop).
  bool StopSound() { return sound_ == nullptr || sound_->Stop(); }

  // How the player left the window.
  WindowLeft Left() const { return video_.Left(); }

  // The program's clock starts afresh from now: nothing it did before is owed.
  void Rebase();

  void Service() override;
  std::string ReadKey() override;
  std::string PollKey() override;
  void Beep() override;

 private:
  // Waits for one event (milliseconds, or -1 for as long as it takes) and handles it with every
  // other pending one.
  void WaitFor(int milliseconds);
  // Every pending event.
  void Drain();
  void Handle(const SDL_Event& event);
  void Push(std::string key);
  void Present(double now);

  SdlVideo video_;  // first in, last out: SDL itself goes with it
  std::unique_ptr<Sound> sound_;
  KeyTranslator translator_;
  KeyBuffer keys_;
  Pacer pacer_;
  double last_present_ = -1e9;
};

}  // namespace screen
