// The backend of the real window: the SDL video, input and sound parts as the primitives of the
// paced backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

  // How the player left the window, and the sound and the flash.
  WindowAtEnd AtEnd() const {
    WindowAtEnd at_end = video_.AtEnd();
    at_end.mute = muted_;
    at_end.flash = flash_;
    return at_end;
  }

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
  void ShowPaused(bool paused) override {
    status_.paused = paused;
    UpdateTitle();
  }

  // DEPARTURE: F9 switches the sound, F8 the beep's flash, F1 shows the help; none of them types
  // a key. While the help is shown every key and press only closes it, at its release.
  void ToggleSound() {
    muted_ = !muted_;
    status_.muted = muted_;
    UpdateTitle();
  }
  void ToggleFlash() { flash_ = !flash_; }
  void OpenHelp();
  // What an event was of a key: its press, its release, or neither.
  enum class KeyEdge { kNone, kDown, kUp };
  // Whether the help takes this event (it is shown, or it was just closed by it).
  bool HelpTakes(KeyEdge edge, const InputEvent& input);
  // Ends the beep's flash when its time is over; seconds until it is, or a negative number when
  // no flash shows.
  double FlashLeft();
  void UpdateTitle() { video_.SetTitle(WindowTitle(title_, status_)); }
  void ShowStatus(const std::string& line) override {
    status_.program = line;
    UpdateTitle();
  }

  // Waits for one event (milliseconds, or -1 for as long as it takes) and handles it with every
  // other pending one.
  void WaitFor(int milliseconds);
  // Reads what came where the window waits itself: the keys it read, then SDL's events.
  void ReadWhatCame();
  // Handles every event in SDL's queue.
  void HandleQueued();
  void Handle(const SDL_Event& event);
  // A key event the window read itself, as SDL's KEYDOWN and TEXTINPUT, or its KEYUP.
  void Handle(const KeyEvent& key);
  void Act(InputEvent input, KeyEdge edge);
  // The pointer pressed, released or moved at a point of the window, or gone from it.
  void Point(const InputEvent& input);

  SdlVideo video_;  // first in, last out: SDL itself goes with it
  std::unique_ptr<Sound> sound_;
  KeyTranslator translator_;
  std::vector<KeyEvent> keys_read_;  // by the window itself, from one read
  std::string title_;
  RuntimeStatus status_;
  bool muted_ = false;
  bool flash_ = true;
  double flash_ends_ = -1;       // on the steady clock; negative: no flash shows
  std::unique_ptr<Model> help_;  // the help's screen, drawn when first shown
  std::string help_japanese_;    // the program's own line in it, in Japanese
  std::string help_english_;     // ... and in English
  bool help_pressed_ = false;    // a key or a press came while the help is shown
  bool pointing_ = false;        // a press of the pointer acts somewhere
  SDL_Cursor* hand_ = nullptr;   // shown where it does; made the first time it is shown
};

}  // namespace screen
