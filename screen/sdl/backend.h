// The backend of the real window: the SDL video, input and sound parts as the primitives of the
// paced backend.
#pragma once

#include <memory>
#include <string>

#include "screen/sdl/input.h"
#include "screen/sdl/video.h"
#include "screen/startup.h"
#include "screen/units/keys.h"
#include "screen/units/paced_backend.h"
#include "screen/units/sound.h"
#include "screen/units/status.h"

namespace screen {

class SdlBackend final : public PacedBackend {
 public:
  // Shows this model.
  explicit SdlBackend(Model& model);
  ~SdlBackend() override;

  // Opens the window, and the sound part that plays the beeps (a silent one when muted). False,
  // with the reason, when there is no window to be had.
  bool Open(const char* title, const StartSettings& settings, std::string& error);

  // Ends the sound, waiting a moment at most; false when its device hangs (see Sound::Stop).
  bool StopSound() { return sound_ == nullptr || sound_->Stop(); }

  // How the player left the window.
  WindowLeft Left() const { return video_.Left(); }

  // This window's game will not be kept: its title says so.
  void SetNotKept() {
    status_.not_kept = true;
    UpdateTitle();
  }

  // Asks the program to end as a closed window does; from any thread.
  void AskToEnd();

  void Beep() override;

 private:
  void PumpEvents() override;
  void Sleep(double seconds, bool key_ends) override;
  void SleepUntilEvent() override;
  bool NeedsPresent() const override { return video_.NeedsPresent(); }
  bool Damaged() const override { return video_.damaged(); }
  void Present() override { video_.Present(); }
  double RefreshSeconds() const override { return video_.refresh(); }
  void ShowHand(bool hand) override;
  void UpdateTitle() { video_.SetTitle(WindowTitle(title_, status_)); }
  void ShowStatus(const std::string& line) override {
    status_.program = line;
    UpdateTitle();
  }

  // Waits for one event (milliseconds, or -1 for as long as it takes) and handles it with every
  // other pending one.
  void WaitFor(int milliseconds);
  void Handle(const SDL_Event& event);
  // The pointer pressed, released or moved at a point of the window, or gone from it.
  void Point(const InputEvent& input);

  SdlVideo video_;  // first in, last out: SDL itself goes with it
  std::unique_ptr<Sound> sound_;
  KeyTranslator translator_;
  std::string title_;  // the program's name, before the state in the window's title
  RuntimeStatus status_;
  bool pointing_ = false;       // a press of the pointer acts somewhere
  SDL_Cursor* hand_ = nullptr;  // shown where it does; made the first time it is shown
};

}  // namespace screen
