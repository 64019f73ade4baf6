// The yardstick of the whole-program benchmark: the least an SDL2 program can do to show the
// game's picture and answer keys, drawn as the game's window draws, through the window surface.
// It opens a window of the game's size (1280 by 800 unless --size says otherwise; full screen
// with --fullscreen, as the game's), places the 640 by 400 picture in it as the game does, and
// sleeps in SDL_WaitEvent. Every key shows the next colour of a cycle of three in the part of
// the picture a key changes in the game (bench/reference_part.h) and sends only that part
// (SDL_UpdateWindowSurfaceRects); with --whole it fills and sends the whole picture instead.
// Keys that come together are answered with one picture.
//
// The key 5 plays a paced animation of 61 pictures, 0.2 s apart, waiting for events in between
// as a careful program would: the yardstick of the replay's pauses.
//
// With --beep it does the rest of the game's work at a prompt as well: every key beeps through
// SDL's audio as the game's does (its samples and device spec, the device opened at the first
// beep and closed after the game's linger, bench/yardstick_beep.h) and flashes the window's
// border as the game's does (the same pixels, white for the same 0.2 s; a beep while it shows
// only moves its end). The animation's key beeps when the animation ends, as the game's prompt
// after a replay does.
//
//   sdl_reference [--whole] [--beep] [--fullscreen] [--size WIDTHxHEIGHT]
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/reference_part.h"
#include "bench/yardstick_beep.h"
#include "screen/units/placement.h"

namespace {

using bench::kCycle;
constexpr int kStages = 60;
constexpr Uint32 kPauseMs = 200;

SDL_Rect ToSdl(const screen::Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

struct Reference {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Rect picture{}, part{};
  unsigned pictures = 0;
  unsigned base = 0;  // the picture's colour around the part, as drawn last whole
  bool whole = false;
  bool beep = false;
  bench::Beeper beeper;
  bench::FlashTimes flash;
  std::vector<SDL_Rect> framed;  // the frame's parts drawn and not yet sent

  // The window's surface again after a change of size, the picture in its last colour.
  bool Surface() {
    surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    const screen::Rect placed = screen::PlacePicture(surface->w, surface->h).rect;
    picture = ToSdl(placed);
    part = ToSdl(bench::PartOf(placed));
    SDL_FillRect(surface, nullptr, 0);
    base = pictures + 2;
    SDL_FillRect(surface, &picture, Colour(base));
    if (flash.Left() >= 0) {
      Frame(true, false);
      framed.clear();  // sent whole below
    }
    return SDL_UpdateWindowSurface(window) == 0;
  }

  // The flash's frame drawn, or what it covered drawn again; and sent.
  void Frame(bool on, bool send) {
    const std::uint32_t white = screen::kPalette[screen::kFlashColour];
    const Uint32 colour =
        SDL_MapRGB(surface->format, white >> 16 & 0xFF, white >> 8 & 0xFF, white & 0xFF);
    std::vector<SDL_Rect> parts;
    for (const screen::Rect& r :
         screen::FlashFrame(surface->w, surface->h, {picture.x, picture.y, picture.w, picture.h})) {
      const SDL_Rect part = ToSdl(r);
      SDL_FillRect(surface, &part, on ? colour : 0);
      SDL_Rect margin;
      if (!on && SDL_IntersectRect(&part, &picture, &margin))
        SDL_FillRect(surface, &margin, Colour(base));
      parts.push_back(part);
    }
    if (send) {
      SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size()));
    } else {
      framed.insert(framed.end(), parts.begin(), parts.end());
    }
  }

  // Keys answered: each beeps and shows the flash, or moves its end; the frame is sent now, or
  // with the next picture.
  void Beep(int keys, bool send) {
    if (!beep) return;
    bool show = false;
    for (int i = 0; i < keys; ++i) {
      beeper.Beep();
      show = flash.Beep() || show;
    }
    if (show) Frame(true, send);
  }

  // The flash's end and the device's, when their time has come.
  void Serve() {
    if (flash.Over()) Frame(false, true);
    beeper.Serve();
  }

  // Milliseconds until the next of those, or -1 for none.
  int Due() const {
    const double left = bench::Sooner(flash.Left(), beeper.Left());
    return left < 0 ? -1 : static_cast<int>(left * 1000) + 1;
  }

  Uint32 Colour(unsigned n) const {
    const std::uint32_t rgb = kCycle[n % 3];
    return SDL_MapRGB(surface->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
  }

  // The next colour, sent with the flash's frame where it has just come, as the game sends both
  // in one present.
  void Draw() {
    const SDL_Rect& r = whole ? picture : part;
    if (whole) base = pictures;
    SDL_FillRect(surface, &r, Colour(pictures++));
    if (whole && flash.Left() >= 0) Frame(true, false);  // the frame stays over the picture
    framed.insert(framed.begin(), r);
    SDL_UpdateWindowSurfaceRects(window, framed.data(), static_cast<int>(framed.size()));
    framed.clear();
  }
};

// Handles one event; false when the program is to end.
bool Handle(Reference& ref, const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return ref.Surface();
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(ref.window);
  }
  return event.type != SDL_QUIT;
}

// 60 pauses of 0.2 s between 61 pictures, each pause measured from the start of the animation
// so that no pause borrows from the next; events are handled throughout.
bool Animate(Reference& ref) {
  const Uint64 start = SDL_GetTicks64();
  ref.Draw();
  for (int stage = 1; stage <= kStages; ++stage) {
    const Uint64 due = start + stage * kPauseMs;
    for (Uint64 now = SDL_GetTicks64(); now < due; now = SDL_GetTicks64()) {
      SDL_Event event;
      const int other = ref.Due();
      const int wait = static_cast<int>(due - now);
      if (SDL_WaitEventTimeout(&event, other >= 0 ? std::min(wait, other) : wait) &&
          !Handle(ref, event))
        return false;
      ref.Serve();
    }
    ref.Draw();
  }
  ref.Beep(1, true);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Without this, SDL opens a hidden OpenGL window to decide how to show a window surface,
  // which loads the whole OpenGL stack into a program that never uses it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Reference ref;
  Uint32 flags = 0;
  int width = 1280, height = 800;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--whole") == 0) ref.whole = true;
    if (std::strcmp(argv[i], "--beep") == 0) ref.beep = true;
    if (std::strcmp(argv[i], "--fullscreen") == 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
        std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "sdl_reference: --size WIDTHxHEIGHT\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_reference: %s\n", SDL_GetError());
    return 1;
  }
  ref.window = SDL_CreateWindow("sdl_reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width, height, flags);
  // The first picture, whole.
  ++ref.pictures;
  if (ref.window == nullptr || !ref.Surface()) {
    std::fprintf(stderr, "sdl_reference: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  bool running = true;
  while (running) {
    // Every event that is there, then one picture for all the keys among them.
    SDL_Event event;
    const int due = ref.Due();
    const bool got = due < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, due) != 0;
    ref.Serve();
    if (!got) {
      if (due < 0) break;
      continue;
    }
    int keys = 0;
    bool animate = false;
    do {
      running = running && Handle(ref, event);
      if (event.type == SDL_KEYDOWN) {
        ++keys;
        animate = animate || event.key.keysym.sym == SDLK_5;
      }
    } while (running && SDL_PollEvent(&event));
    if (!running || keys == 0) continue;
    if (animate) {
      running = Animate(ref);
    } else {
      ref.pictures += keys - 1;
      ref.Beep(keys, false);
      ref.Draw();
    }
  }
  SDL_DestroyWindow(ref.window);
  SDL_Quit();
  return 0;
}
