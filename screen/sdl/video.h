// The SDL video part: the window, its icon, full screen, and presenting the screen model in it,
// filling the window sharply or at whole multiples only, and only the tiles the model marked
// changed where it can.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screen/model.h"
#include "screen/startup.h"
#include "screen/units/placement.h"
#include "screen/units/sharp_scale.h"
#include "screen/units/status.h"
#include "screen/x11/x11_window.h"

namespace screen {

class SdlVideo {
 public:
  // Shows this model.
  explicit SdlVideo(Model& model) : model_(model), shown_(&model) {}
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Starts SDL's video and events and opens the window as the settings say: at their whole
  // scale, or at the largest that fits the screen for 0, in full screen if asked, with their
  // icon, filling itself or at whole multiples only. False, with the reason, when there is no
  // window to be had.
  bool Open(const char* title, const StartSettings& settings, std::string& error);

  void ToggleFullScreen();
  // Whole multiples only, or the picture filling the window.
  void ToggleWholeScale() {
    fit_ = fit_ == Fit::kWhole ? Fit::kFill : Fit::kWhole;
    damaged_ = true;
  }
  // Shows another model in place of the program's (the runtime's help), or the program's again
  // (nullptr). The program's model is left as it is.
  void ShowInstead(Model* other) {
    shown_ = other != nullptr ? other : &model_;
    damaged_ = true;
  }
  bool showing_instead() const { return shown_ != &model_; }
  // The beep's flash: a frame around the picture, in the surround and over the picture's own
  // margin, where the game draws only its background. Only the frame is drawn and sent when it
  // comes and goes; a beep while it shows changes nothing.
  void Flash(bool on) {
    if (flash_ == on) return;
    flash_ = on;
    flash_changed_ = !flash_changed_;
  }
  void SetTitle(const std::string& title);

  // The window was uncovered, resized or moved: all of it is drawn at the next present.
  void Damage() { damaged_ = true; }
  // What the window shows is lost: composed and drawn afresh at the next present.
  void Lost() { damaged_ = true; }

  // How the player left the window.
  WindowAtEnd AtEnd() const;

  // Whether what the window shows was uncovered, resized, moved or lost since the last present.
  bool damaged() const { return damaged_; }
  // Whether the window shows anything other than the model.
  bool NeedsPresent() const { return damaged_ || flash_changed_ || shown_->changed().any(); }
  // The picture's pixel under a point of the window (in the window's coordinates), placed as
  // the next present places it. False off the picture.
  bool PicturePointAt(int x, int y, int& px, int& py);

  // Seconds between two refreshes of the display.
  double refresh() const { return refresh_; }

  // Whether the window waits for its events itself, on the display's connection (an X
  // server's), rather than in SDL_WaitEvent.
  bool CanWait() const { return x11_ != nullptr && x11_->CanWait(); }
  // Sleeps until an event is there (true), the milliseconds pass (-1: for ever) or WakeUp comes.
  bool Wait(int milliseconds) { return x11_->Wait(milliseconds); }
  // Ends a Wait in progress, or the next one; from any thread.
  void WakeUp() {
    if (CanWait()) x11_->WakeUp();
  }
  // Whether an event waits to be handled (where the window waits itself).
  bool EventsWaiting() { return x11_->EventsWaiting(); }
  // Reads what came (where the window waits itself): the keys it reads itself into `keys`;
  // true where other events wait for SDL.
  bool ReadKeys(std::vector<KeyEvent>& keys) { return x11_->ReadKeys(keys); }

  // Shows the model: the tiles it marked changed, composed, scaled and sent; or all of it on a
  // black surround when the window was damaged or its size or surface changed.
  void Present();

 private:
  // Composes the picture's part `from` and scales it to the placement into the surface; gives
  // the part of the surface written.
  SDL_Rect Draw(SDL_Surface* surface, const Placement& place, const Rect& from);
  // The same through the composed picture: scaled sharply, or by SDL where the surface's pixels
  // are not 0xRRGGBB.
  SDL_Rect Scale(SDL_Surface* surface, const Placement& place, const Rect& from);
  // At a whole multiple into pixels 0xRRGGBB, each pixel repeated: the part's pixels from
  // `source`, rows kWidth apart.
  SDL_Rect Repeat(SDL_Surface* surface, const Placement& place, const Rect& from,
                  const std::uint32_t* source);
  // The beep's frame over what Draw drew; adds its parts to `sent`. With `only`, the frame
  // only where it overlaps the first `only` parts of `sent`, which already hold it.
  void DrawFlash(SDL_Surface* surface, const Placement& place, std::vector<SDL_Rect>& sent,
                 std::size_t only = 0);
  // What the frame covered, as it shows without it: the surround black, the picture's margin
  // drawn again; adds the frame's parts to `sent`.
  void EraseFlash(SDL_Surface* surface, const Placement& place, std::vector<SDL_Rect>& sent);
  // Where the picture is drawn: pixels shared with the X server, the window's surface, or
  // pixels of the window's size that are converted to show; null when there is none. Sets the
  // size of it the window shows.
  SDL_Surface* Target(int& width, int& height);
  // Shows these parts of the target in the window.
  void Send(SDL_Surface* surface, const std::vector<SDL_Rect>& parts);
  // Whether the window is, or was last asked to be, in full screen.
  bool FullScreen() const;

  Model& model_;
  Model* shown_;                // the model shown: the program's, or the runtime's in its place
  bool flash_ = false;          // the beep's frame is shown
  bool flash_changed_ = false;  // it came or went since the last present
  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  // On an X server: the window's real size, and showing pixels SDL's surface cannot have.
  std::unique_ptr<X11Window> x11_;
  int real_width_ = 0, real_height_ = 0;  // 0: as SDL has it
  bool fullscreen_ = false;               // full screen asked of the window manager, not SDL
  // The target where the window's pixels are shared with the X server, or where its format is
  // not SDL's (shown converted).
  SDL_Surface* own_ = nullptr;
  bool show_own_ = false;
  bool shared_ = false;  // own_'s pixels are shared with the server
  // The composed picture, ARGB, brought up to date tile by tile where the scale is no whole
  // multiple or SDL converts: left unwritten, and so costing no memory, at whole multiples
  // into pixels 0xRRGGBB, which a band of rows at a time serves.
  std::unique_ptr<std::uint32_t[]> pixels_{new std::uint32_t[kWidth * kHeight]};
  SDL_Surface* picture_ = nullptr;  // the same pixels, for blitting
  static constexpr int kBandRows = 16;
  std::vector<std::uint32_t> band_ = std::vector<std::uint32_t>(kWidth * kBandRows);
  // Where the window shows the picture: a present sends only the changed tiles while it stays.
  SDL_Surface* surface_ = nullptr;
  Rect place_;
  Fit fit_ = Fit::kFill;
  SharpScaler scaler_;
  // Where the scaler writes when the window's pixels are not 0xRRGGBB.
  std::vector<std::uint32_t> scaled_;
  SDL_Surface* scaled_surface_ = nullptr;
  bool damaged_ = true;
  double refresh_ = 1.0 / 60;
};

}  // namespace screen
