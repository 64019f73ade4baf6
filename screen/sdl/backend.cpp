#include "screen/sdl/backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "screen/clock_rate.h"
#include "screen/screen.h"
#include "screen/sdl/input.h"
#include "screen/sdl/sound.h"

namespace screen {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A wait in whole milliseconds that covers the given seconds, at least 1.
int WaitMilliseconds(double seconds) {
  const double ms = std::ceil(seconds * 1000.0);
  return static_cast<int>(std::clamp(ms, 1.0, 1000000.0));
}

}  // namespace

SdlBackend::SdlBackend(Model& model)
    : video_(model),
      pacer_(
          SteadySeconds, [this](double seconds) { WaitFor(WaitMilliseconds(seconds)); },
          [this] { return !keys_.empty(); }) {}

bool SdlBackend::Open(const char* title, const StartSettings& settings, std::string& error) {
  if (!video_.Open(title, settings, error)) return false;
  if (settings.mute) {
    sound_ = std::make_unique<SilentSound>();
  } else {
    sound_ = std::make_unique<SdlSound>();
  }
  SDL_StartTextInput();
  Rebase();
  return true;
}

void SdlBackend::Rebase() {
  pacer_.Rebase(g_statements);
}

void SdlBackend::Service() {
  Drain();
  const double now = pacer_.Service(g_statements);
  g_service_due = g_statements + kServiceStatements;
  // Shown now, when the program's clock has come to the drawing; at most once a refresh, the
  // rest at the next refresh.
  if (video_.NeedsPresent()) {
    const double since = now - last_present_;
    if (since >= video_.refresh()) {
      Present(now);
    } else {
      const auto wait = static_cast<std::uint64_t>((video_.refresh() - since) / kStatementSeconds);
      g_service_due = g_statements + std::min(kServiceStatements, wait + 1);
    }
  }
}

std::string SdlBackend::ReadKey() {
  Drain();
  // What the program drew last is shown when its clock comes to it, as in a service, whether a
  // key waits or not: the end of a replay keeps its last pause.
  const double now = pacer_.CatchUpBeforeRead(g_statements);
  std::string key;
  if (!keys_.Pop(key)) {
    if (video_.NeedsPresent()) Present(now);
    while (!keys_.Pop(key)) {
      // Asleep until an event comes.
      WaitFor(-1);
      if (video_.NeedsPresent()) Present(pacer_.now());
    }
  } else if (video_.NeedsPresent() && now - last_present_ >= video_.refresh()) {
    // Keys in a row: shown at most once a refresh, the rest with a later key or the wait.
    Present(now);
  }
  // A wait for the player is no debt of the program.
  Rebase();
  return key;
}

std::string SdlBackend::PollKey() {
  std::string key;
  if (!keys_.Pop(key)) g_statements += kEmptyPollStatements;
  pacer_.Polled(g_statements);
  return key;
}

void SdlBackend::Beep() {
  sound_->Beep();
}

void SdlBackend::WaitFor(int milliseconds) {
  SDL_Event event;
  const int got =
      milliseconds < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds);
  if (got != 0) {
    Handle(event);
    Drain();
  } else if (milliseconds < 0) {
    SDL_Delay(10);  // the event queue failed; never spin
  }
}

// With one read of the display's connection: SDL_PollEvent would read it again for each event
// and once more to find the queue empty.
void SdlBackend::Drain() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    Handle(event);
}

void SdlBackend::Handle(const SDL_Event& event) {
  InputEvent input = Translate(event, translator_);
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
    case InputEvent::kKeys:
      for (std::string& key : input.keys)
        Push(std::move(key));
      break;
    case InputEvent::kNothing:
      break;
  }
}

void SdlBackend::Push(std::string key) {
  keys_.Push(std::move(key));
}

void SdlBackend::Present(double now) {
  video_.Present();
  last_present_ = now;
}

}  // namespace screen
