#include "screen/sdl/backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "screen/screen.h"
#include "screen/sdl/input.h"
#include "screen/sdl/sound.h"
#include "screen/units/help.h"
#include "screen/units/pacer.h"

namespace screen {
namespace {

// A wait in the nearest whole milliseconds, at least 1: a lead of 0.2 s that its statements
// make a hair longer waits 200 ms, not 201.
int WaitMilliseconds(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  return static_cast<int>(std::clamp(ms, 1.0, 1000000.0));
}

// A wait for a flash's end in whole milliseconds rounded up, so that one wake-up ends it: one a
// hair short would find it still showing and wait a millisecond more.
int FlashMilliseconds(double seconds) {
  const double ms = std::ceil(seconds * 1000.0);
  return static_cast<int>(std::clamp(ms, 1.0, 1000000.0));
}

}  // namespace

// SDL's waits are whole milliseconds: a shorter lead is waited for with the next.
SdlBackend::SdlBackend(Model& model) : PacedBackend(model, SteadySeconds, 0.001), video_(model) {}

SdlBackend::~SdlBackend() {
  if (hand_ != nullptr) SDL_FreeCursor(hand_);
}

bool SdlBackend::Open(const char* title, const StartSettings& settings, std::string& error) {
  if (!video_.Open(title, settings, error)) return false;
  // DEPARTURE: a press of the pointer types the key of what it hit (the program's table).
  SetPointerMap(settings.pointer);
  SetHint(settings.hint);
  SetStatus(settings.status);
  help_japanese_ = settings.help_japanese;
  help_english_ = settings.help_english;
  pointing_ = !settings.pointer.empty();
  // The sound device is opened at the first beep heard: a silent start opens none.
  muted_ = settings.mute;
  flash_ = settings.flash;
  status_.muted = muted_;
  title_ = title;
  UpdateTitle();
  SDL_StartTextInput();
  // The sound's thread opens and closes the audio device beside the program's; SDL would tell
  // each opening as an event, posted from that thread, and on X11 post with it a message to the
  // window through its second connection, which can arrive after the window is gone at the end
  // (BadWindow, and Xlib ends the program). The program reads no such event.
  SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
  SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
  return true;
}

void SdlBackend::AskToEnd() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  video_.WakeUp();  // where the window waits itself, SDL's queue wakes nothing
}

void SdlBackend::Beep() {
  if (!muted_) {
    if (sound_ == nullptr) sound_ = std::make_unique<SdlSound>();
    sound_->Beep();
  }
  if (flash_) {
    video_.Flash(true);
    flash_ends_ = SteadySeconds() + kFlashSeconds;
  }
}

double SdlBackend::FlashLeft() {
  if (flash_ends_ < 0) return -1;
  const double left = flash_ends_ - SteadySeconds();
  if (left > 0) return left;
  video_.Flash(false);
  flash_ends_ = -1;
  return -1;
}

// A key in a counting pause wakes the wait as any event does; the pacer then sleeps on. A flash
// ends in its time.
void SdlBackend::Sleep(double seconds, bool /*key_ends*/) {
  const bool showing = flash_ends_ >= 0;
  const double flash = FlashLeft();  // one look at the clock: the end it finds is shown first
  if (showing && flash < 0) return;  // to be shown before any wait
  WaitFor(flash > 0 && flash < seconds ? FlashMilliseconds(flash) : WaitMilliseconds(seconds));
  FlashLeft();
}

void SdlBackend::SleepUntilEvent() {
  const bool showing = flash_ends_ >= 0;
  const double flash = FlashLeft();
  if (showing && flash < 0) return;  // to be shown before the wait, which may be for ever
  WaitFor(flash > 0 ? FlashMilliseconds(flash) : -1);
  FlashLeft();
}

void SdlBackend::WaitFor(int milliseconds) {
  if (video_.CanWait()) {
    // Asleep on the display's connection, then what came is read once. SDL_WaitEvent would
    // read the connection over and over, and send itself an event through its second
    // connection at every event it queued, which woke the thread once more.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && video_.Wait(milliseconds)) {
      ReadWhatCame();
      return;
    }
    HandleQueued();
    return;
  }
  SDL_Event event;
  const int got =
      milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds);
  if (got != 0) {
    Handle(event);
    PumpEvents();
  } else if (milliseconds < 0) {
    SDL_Delay(10);  // the event queue failed; never spin
  }
}

// With one read of the display's connection: SDL_PollEvent would read it again for each event
// and once more to find the queue empty. Where the window waits itself, the connection is read
// only when something came: each wait reads what woke it, and the program's services between
// two waits mostly find nothing new.
void SdlBackend::PumpEvents() {
  FlashLeft();
  if (!video_.CanWait()) {
    SDL_PumpEvents();
  } else if (video_.EventsWaiting()) {
    ReadWhatCame();
    return;
  }
  HandleQueued();
}

// The keys the window read itself came before anything SDL has still to read, and SDL's queue
// was empty before the read: so they are handled first, in order.
void SdlBackend::ReadWhatCame() {
  const bool others = video_.ReadKeys(keys_read_);
  for (const KeyEvent& key : keys_read_)
    Handle(key);
  if (others) SDL_PumpEvents();
  HandleQueued();
}

void SdlBackend::HandleQueued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Handle(event);
}

void SdlBackend::OpenHelp() {
  if (help_ == nullptr) {
    help_ = std::make_unique<Model>();
    DrawHelp(*help_, help_japanese_, help_english_);
  }
  help_pressed_ = false;
  video_.ShowInstead(help_.get());
}

bool SdlBackend::HelpTakes(KeyEdge edge, const InputEvent& input) {
  if (!video_.showing_instead()) return false;
  switch (input.kind) {
    case InputEvent::kKeys:
    case InputEvent::kShowHelp:
      if (edge == KeyEdge::kDown) help_pressed_ = true;
      return true;
    case InputEvent::kPress:
      help_pressed_ = true;
      return true;
    case InputEvent::kRelease:
    case InputEvent::kNothing:
      if (help_pressed_ && (edge == KeyEdge::kUp || input.kind == InputEvent::kRelease)) {
        video_.ShowInstead(nullptr);
        help_pressed_ = false;
        return true;
      }
      return input.kind == InputEvent::kRelease;
    default:
      return false;  // the window's own events and keys act as ever
  }
}

void SdlBackend::Handle(const SDL_Event& event) {
  Act(Translate(event, translator_), event.type == SDL_KEYDOWN ? KeyEdge::kDown
                                     : event.type == SDL_KEYUP ? KeyEdge::kUp
                                                               : KeyEdge::kNone);
}

void SdlBackend::Handle(const KeyEvent& key) {
  if (!key.pressed) {
    translator_.Other();
    Act(InputEvent{}, KeyEdge::kUp);
    return;
  }
  Act(TranslatePress(key.name, key.repeat, translator_), KeyEdge::kDown);
  if (key.typed[0] != '\0')
    Act(InputEvent{InputEvent::kKeys, translator_.Text(key.typed)}, KeyEdge::kNone);
}

void SdlBackend::Act(InputEvent input, KeyEdge edge) {
  if (HelpTakes(edge, input)) return;
  switch (input.kind) {
    case InputEvent::kClose:  // DEPARTURE: closing the window ends the program at once
      throw ProgramEnd{0};
    case InputEvent::kRedraw:
      video_.Damage();
      break;
    case InputEvent::kLost:
      video_.Lost();
      break;
    case InputEvent::kToggleFullScreen:
      video_.ToggleFullScreen();
      break;
    case InputEvent::kToggleWholeScale:
      video_.ToggleWholeScale();
      break;
    case InputEvent::kToggleSound:
      ToggleSound();
      break;
    case InputEvent::kToggleFlash:
      ToggleFlash();
      break;
    case InputEvent::kShowHelp:
      OpenHelp();
      break;
    case InputEvent::kKeys:
      for (std::string& key : input.keys)
        keys().Push(std::move(key));
      break;
    case InputEvent::kPress:
    case InputEvent::kRelease:
    case InputEvent::kMotion:
    case InputEvent::kLeft:
      Point(input);
      break;
    case InputEvent::kNothing:
      break;
  }
}

void SdlBackend::Point(const InputEvent& input) {
  if (input.kind == InputEvent::kLeft) {
    Pointer(PointerChange::kGone, false, 0, 0);
    return;
  }
  int x = 0, y = 0;
  const bool on_picture = video_.PicturePointAt(input.x, input.y, x, y);
  Pointer(input.kind == InputEvent::kPress     ? PointerChange::kPressed
          : input.kind == InputEvent::kRelease ? PointerChange::kReleased
                                               : PointerChange::kMoved,
          on_picture, x, y);
}

void SdlBackend::ShowHand(bool hand) {
  if (!pointing_) return;
  // Made when first wanted: the cursor theme is read from disk, a millisecond of the start.
  if (hand && hand_ == nullptr) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (hand_ != nullptr) SDL_SetCursor(hand ? hand_ : SDL_GetDefaultCursor());
}

}  // namespace screen
