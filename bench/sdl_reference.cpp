// The yardstick of the whole-program benchmark: the least an SDL2 program can do to show a
// 640 by 400 picture and answer keys. It opens a 1280 by 800 window, presents a 640 by 400
// streaming texture scaled by two, and sleeps in SDL_WaitEvent; every key redraws the whole
// picture in the next colour of a cycle of three, so a probe sees each key as a change of colour
// (keys that come together are answered with one picture).
//
// The key 5 plays a paced animation of 61 pictures, 0.2 s apart, waiting for events in between
// as a careful program would: the yardstick of the replay's pauses.
//
// It draws with SDL's software renderer, as the game's window does, unless --renderer names
// another (opengl, opengles2, ...), so that the two differ only in what the game adds.
//
//   sdl_reference [--renderer NAME]
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;
// Board blue, lifted grey, first-set white: the colours the probe waits for.
constexpr std::uint32_t kCycle[3] = {0xFF5555FF, 0xFFAAAAAA, 0xFFFFFFFF};
constexpr int kStages = 60;
constexpr Uint32 kPauseMs = 200;

struct Reference {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight);
  unsigned pictures = 0;

  void Draw() {
    const std::uint32_t colour = kCycle[pictures++ % 3];
    for (auto& p : pixels)
      p = colour;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
};

// Handles one event; false when the program is to end.
bool Handle(const SDL_Event& event) {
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
      if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now)) && !Handle(event)) return false;
    }
    ref.Draw();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Without this, SDL opens a hidden OpenGL window to decide how to show a window surface,
  // which loads the whole OpenGL stack into a program that never uses it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--renderer") == 0) SDL_SetHint(SDL_HINT_RENDER_DRIVER, argv[++i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_reference: %s\n", SDL_GetError());
    return 1;
  }
  Reference ref;
  ref.window = SDL_CreateWindow("sdl_reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                2 * kWidth, 2 * kHeight, 0);
  if (ref.window != nullptr) ref.renderer = SDL_CreateRenderer(ref.window, -1, 0);
  if (ref.renderer != nullptr) {
    ref.texture = SDL_CreateTexture(ref.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  }
  if (ref.texture == nullptr) {
    std::fprintf(stderr, "sdl_reference: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  ref.Draw();
  bool running = true;
  while (running) {
    // Every event that is there, then one picture for all the keys among them.
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) break;
    int keys = 0;
    bool animate = false;
    do {
      running = running && Handle(event);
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
      ref.Draw();
    }
  }
  SDL_DestroyTexture(ref.texture);
  SDL_DestroyRenderer(ref.renderer);
  SDL_DestroyWindow(ref.window);
  SDL_Quit();
  return 0;
}
