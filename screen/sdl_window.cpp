// The real window: SDL2 video and events for the screen and the keys, SDL2 audio for the beep,
// and the pacing of the program's virtual clock.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/model.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace screen {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A wait in whole milliseconds that covers the given seconds, at least 1.
int WaitMilliseconds(double seconds) {
  const double ms = std::ceil(seconds * 1000.0);
  return static_cast<int>(std::clamp(ms, 1.0, 1000000.0));
}

// The program's clock: every statement costs the same, so that the replay's busy pause of
// 3,000,001 counting steps lasts 0.2 s on every machine.
constexpr double kStatementSeconds = 0.2 / 3000001.0;
// Statements between two regular services: 20 ms of program time. A drawing brings its own
// service forward, so this only sets how often a busy pause wakes for the window.
constexpr std::uint64_t kServiceStatements = 300000;
// An empty poll costs as much time as this many statements. A pause that only polls (the
// replay's, waiting for the space key) makes a poll and a statement a pass, each far dearer in
// processor time than a counting step; charged as statements only, it would keep a third of a
// core busy. Charged 1 us, it sleeps like the busy pause, and a key still counts within 5 ms.
constexpr std::uint64_t kEmptyPollStatements = 15;
// A program running late by more than this gives up catching up, so a slow start never
// shortens a later pause.
constexpr double kMaxDebt = 0.1;

// Room left for the window's frame and title bar when choosing the scale.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 64;

// The beep: a square tone, then a short silence so that beeps in a row stay apart.
constexpr int kSampleRate = 48000;
constexpr int kToneHz = 2000;
constexpr double kToneSeconds = 0.070;
constexpr double kGapSeconds = 0.050;
constexpr double kRampSeconds = 0.001;  // soft edges, no clicks
constexpr std::int16_t kAmplitude = 6000;
// An open device wakes the process a hundred times a second; close it after this much silence.
constexpr double kAudioLinger = 1.0;
// A flood of keys beeps at every prompt; beyond this much sound already waiting, a beep is left
// out, so the queue (and the memory it takes) stays bounded.
constexpr double kMaxQueuedSeconds = 3.0;

const char* ProgramName() {
  return program_invocation_short_name;
}

// Some libraries under SDL (audio and display back ends) tell their troubles on stderr
// themselves, many lines at a time. While one of these is held, that goes nowhere; the program
// tells the outcome itself, in one line.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// One beep's samples: mono, 16 bits.
std::vector<std::int16_t> BeepSamples() {
  const int tone = static_cast<int>(kToneSeconds * kSampleRate);
  const int gap = static_cast<int>(kGapSeconds * kSampleRate);
  const int ramp = static_cast<int>(kRampSeconds * kSampleRate);
  const int half_period = kSampleRate / kToneHz / 2;
  std::vector<std::int16_t> samples(tone + gap, 0);
  for (int i = 0; i < tone; ++i) {
    const double edge = std::min({1.0, (i + 1.0) / ramp, (tone - i) / static_cast<double>(ramp)});
    const int sign = (i / half_period) % 2 == 0 ? 1 : -1;
    samples[i] = static_cast<std::int16_t>(std::lround(sign * kAmplitude * edge));
  }
  return samples;
}

// The audio device: opened when a beep comes, closed after a second of silence. Where there is
// no device the beeps are silent; the reason is told once.
//
// The device is handled on a thread of its own, started by a beep and ended with the device:
// closing a device waits for the driver's own thread, tens of milliseconds, and a key or a
// replay's picture must never wait for that. The program only counts the beeps it asks for.
class Beeper {
 public:
  Beeper() = default;
  ~Beeper() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    Join();
  }
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void Beep() {
    bool start = false;
    {
      std::lock_guard lock(mutex_);
      if (failed_) return;
      ++pending_;
      start = !std::exchange(running_, true);
    }
    if (start) {
      // The last thread has closed its device and is returning, or is long gone.
      Join();
      // An SDL thread, not a std::thread: SDL frees what it keeps for a thread of its own when
      // that thread ends, and would leak it for any other.
      thread_ = SDL_CreateThread(
          [](void* beeper) {
            static_cast<Beeper*>(beeper)->Run();
            return 0;
          },
          "beeper", this);
      if (thread_ == nullptr) {
        std::lock_guard lock(mutex_);
        running_ = false;
        failed_ = true;  // no thread, no sound
      }
    } else {
      wake_.notify_one();
    }
  }

 private:
  void Run() {
    const std::vector<std::int16_t> samples = BeepSamples();
    const auto bytes = static_cast<Uint32>(samples.size() * sizeof samples[0]);
    Clock::time_point quiet_at{};  // when the queued sound will have played
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (device_ == 0 && pending_ == 0) {
        running_ = false;  // silent again: the thread ends with its device
        return;
      }
      if (device_ != 0)
        wake_.wait_until(lock, quiet_at + Linger(), [this] { return quit_ || pending_ > 0; });
      if (quit_) break;
      const int beeps = std::exchange(pending_, 0);
      lock.unlock();
      if (beeps > 0 && (device_ != 0 || Open())) {
        for (int i = 0; i < beeps; ++i) {
          // A flood of keys beeps at every prompt: the queue, and its memory, stay bounded.
          if (SDL_GetQueuedAudioSize(device_) > kMaxQueuedSeconds * kSampleRate * sizeof samples[0])
            break;
          SDL_QueueAudio(device_, samples.data(), bytes);
        }
        quiet_at = Clock::now() + Playing();
      } else if (device_ != 0 && Clock::now() >= quiet_at + Linger()) {
        if (SDL_GetQueuedAudioSize(device_) == 0) {
          Close();
        } else {  // the driver plays later than reckoned: wait for the rest
          quiet_at = Clock::now() + Playing();
        }
      }
      lock.lock();
      if (failed_) {
        running_ = false;
        return;
      }
    }
    lock.unlock();
    Close();
  }

  void Join() {
    if (thread_ != nullptr) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  }

  // How long the sound queued now takes to play.
  Clock::duration Playing() const {
    const double seconds =
        SDL_GetQueuedAudioSize(device_) / (sizeof(std::int16_t) * static_cast<double>(kSampleRate));
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }

  static Clock::duration Linger() {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kAudioLinger));
  }

  bool Open() {
    std::string reason;
    {
      QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
          reason = SDL_GetError();
          SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
      } else {
        reason = SDL_GetError();
      }
    }
    if (device_ != 0) {
      SDL_PauseAudioDevice(device_, 0);
      return true;
    }
    std::fprintf(stderr, "%s: no sound, the beeps are silent (%s)\n", ProgramName(),
                 reason.c_str());
    std::lock_guard lock(mutex_);
    failed_ = true;
    return false;
  }

  // The device and the audio subsystem go together, so that nothing of the sound keeps a thread
  // or a wake-up while the game is silent.
  void Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }

  SDL_Thread* thread_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  int pending_ = 0;               // beeps asked for and not yet queued
  bool running_ = false;          // a thread is there to take them
  bool quit_ = false;             // the window is closing
  bool failed_ = false;           // no device could be opened: every beep is silent
  SDL_AudioDeviceID device_ = 0;  // the beeper's thread alone touches it
};

// Where the 640 by 400 picture goes in a drawable of this size: the largest integer scale that
// fits, centred; a fraction only when even scale 1 does not fit.
SDL_Rect Placement(int width, int height, bool& whole) {
  const int scale = std::min(width / kWidth, height / kHeight);
  int w, h;
  whole = scale >= 1;
  if (whole) {
    w = kWidth * scale;
    h = kHeight * scale;
  } else {
    const double f = std::min(width / double{kWidth}, height / double{kHeight});
    w = std::max(1, static_cast<int>(std::lround(kWidth * f)));
    h = std::max(1, static_cast<int>(std::lround(kHeight * f)));
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

class Window final : public Backend {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  ~Window() override {
    if (picture_ != nullptr) SDL_FreeSurface(picture_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    beeper_.reset();
    if (initialised_) SDL_Quit();
  }

  // False, with the reason, when there is no window to be had.
  bool Open(const char* title, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    {
      QuietStderr quiet;
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
      }
    }
    initialised_ = true;
    // Without a display SDL falls back on drivers that show nothing; a window nobody sees
    // would wait for keys for ever. They serve only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      error = "no display available (neither X11 nor Wayland answered)";
      return false;
    }
    // On X11 the picture goes straight to the window; otherwise SDL would load OpenGL (and its
    // threads) only to copy the same pixels.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0)
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Rect usable{0, 0, kWidth, kHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kWidth, kHeight};
    const int scale = std::max(
        1, std::min((usable.w - kFrameWidth) / kWidth, (usable.h - kFrameHeight) / kHeight));
    window_ =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                         kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The picture is scaled straight into the window's own surface, so that a present sends the
    // X server only the parts that changed.
    bool surface = window_ != nullptr && SDL_GetWindowSurface(window_) != nullptr;
    if (window_ != nullptr && !surface) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
      surface = SDL_GetWindowSurface(window_) != nullptr;
    }
    pixels_.resize(kWidth * kHeight);
    if (surface) {
      picture_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), kWidth, kHeight, 32, kWidth * 4,
                                                    SDL_PIXELFORMAT_ARGB8888);
    }
    if (picture_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
      refresh_ = 1.0 / mode.refresh_rate;
    beeper_ = std::make_unique<Beeper>();
    SDL_StartTextInput();
    Rebase(Clock::now());
    return true;
  }

  // The program's clock starts afresh from now: nothing it did before is owed.
  void Rebase(Clock::time_point now) {
    base_time_ = now;
    base_statements_ = g_statements;
  }

  void Service() override {
    Drain();
    Clock::time_point now = Clock::now();
    double ahead = Ahead(now);
    if (ahead < -kMaxDebt) {
      Rebase(now);
      ahead = 0;
    }
    if (ahead > 0) now = CatchUp();
    g_service_due = g_statements + kServiceStatements;
    // Shown now, when the program's clock has come to the drawing; at most once a refresh, the
    // rest at the next refresh.
    if (NeedsPresent()) {
      const double since = SecondsBetween(last_present_, now);
      if (since >= refresh_) {
        Present(now);
      } else {
        const auto wait = static_cast<std::uint64_t>((refresh_ - since) / kStatementSeconds);
        g_service_due = g_statements + std::min(kServiceStatements, wait + 1);
      }
    }
  }

  std::string ReadKey() override {
    Drain();
    std::string key;
    if (!keys_.Pop(key)) {
      // What the program drew last is shown when its clock comes to it, as in a service: the
      // end of a replay keeps its last pause.
      CatchUp();
      if (NeedsPresent()) Present(Clock::now());
      while (!keys_.Pop(key)) {
        // Asleep until an event comes.
        WaitFor(-1);
        if (NeedsPresent()) Present(Clock::now());
      }
    } else if (NeedsPresent() && PresentAllowed(Clock::now())) {
      Present(Clock::now());
    }
    // A wait for the player is no debt of the program.
    Rebase(Clock::now());
    return key;
  }

  std::string PollKey() override {
    std::string key;
    if (!keys_.Pop(key)) g_statements += kEmptyPollStatements;
    return key;
  }

  void Beep() override { beeper_->Beep(); }

 private:
  double Ahead(Clock::time_point now) const {
    const double program = (g_statements - base_statements_) * kStatementSeconds;
    return program - SecondsBetween(base_time_, now);
  }

  // Ahead of real time: waits for window events until real time catches up, so a key or a
  // close is handled at once and the process sleeps through the pause. A key cuts the wait
  // short, for a program that polls for it. Gives the time it ends.
  Clock::time_point CatchUp() {
    const std::uint64_t pushed = keys_pushed_;
    Clock::time_point now = Clock::now();
    for (double ahead = Ahead(now); ahead > 0 && keys_pushed_ == pushed; ahead = Ahead(now)) {
      WaitFor(WaitMilliseconds(ahead));
      now = Clock::now();
    }
    return now;
  }

  bool NeedsPresent() const { return damaged_ || TheModel().generation() != shown_; }
  bool PresentAllowed(Clock::time_point now) const {
    return SecondsBetween(last_present_, now) >= refresh_;
  }

  // Waits for one event (milliseconds, or -1 for as long as it takes) and handles it with every
  // other pending one.
  void WaitFor(int milliseconds) {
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

  void Push(std::string key) {
    keys_.Push(std::move(key));
    ++keys_pushed_;
  }

  // Every pending event, with one read of the display's connection: SDL_PollEvent would read
  // it again for each event and once more to find the queue empty.
  void Drain() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      Handle(event);
  }

  void Handle(const SDL_Event& event) {
    // The text of a keypad digit that its key press already gave.
    const char keypad_text = std::exchange(keypad_text_, '\0');
    switch (event.type) {
      case SDL_QUIT:
        throw ProgramEnd{0};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{0};
        damaged_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        damaged_ = true;
        shown_ = TheModel().generation() - 1;
        break;
      case SDL_KEYDOWN:
        KeyDown(event.key);
        break;
      case SDL_TEXTINPUT: {
        const std::string text = event.text.text;
        if (keypad_text != '\0' && text.size() == 1 && text[0] == keypad_text) break;
        std::size_t pos = 0;
        while (pos < text.size())
          Push(KeyForCharacter(NextUtf8(text, pos)));
        break;
      }
      default:
        break;
    }
  }

  void KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_F11) {
      if (key.repeat == 0) ToggleFullScreen();
      return;
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) {
      // Keypad digits are digits whatever NumLock says; with NumLock on, the same digit also
      // comes as text right after, and is not taken twice.
      const char digit =
          code == SDL_SCANCODE_KP_0 ? '0' : static_cast<char>('1' + (code - SDL_SCANCODE_KP_1));
      Push(std::string(1, digit));
      keypad_text_ = digit;
      return;
    }
    switch (code) {
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_RETURN2:
      case SDL_SCANCODE_KP_ENTER:
        Push("\r");
        break;
      case SDL_SCANCODE_BACKSPACE:
        Push("\b");
        break;
      case SDL_SCANCODE_TAB:
        Push("\t");
        break;
      case SDL_SCANCODE_ESCAPE:
        Push("\x1b");
        break;
      default:
        break;  // printable keys come as text; the others type nothing
    }
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    damaged_ = true;
  }

  void Present(Clock::time_point now) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return;
    const Model& model = TheModel();
    if (model.generation() != shown_) {
      model.ComposeRgb(pixels_.data());
      shown_ = model.generation();
    }
    bool whole = true;
    const SDL_Rect place = Placement(surface->w, surface->h, whole);
    if (damaged_ || !whole || surface != surface_ || !SDL_RectEquals(&place, &place_)) {
      // All of it, on a black surround.
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_Rect to = place;
      if (whole) {
        SDL_BlitScaled(picture_, nullptr, surface, &to);
      } else if (SDL_Surface* same = SDL_ConvertSurface(picture_, surface->format, 0)) {
        SDL_SoftStretchLinear(same, nullptr, surface, &to);
        SDL_FreeSurface(same);
      }
      SDL_UpdateWindowSurface(window_);
      std::copy(pixels_.begin(), pixels_.end(), on_screen_.begin());
      surface_ = surface;
      place_ = place;
    } else {
      // Only the tiles that differ from what the window shows.
      const int scale = place.w / kWidth;
      std::vector<SDL_Rect> parts = ChangedParts();
      for (SDL_Rect& part : parts) {
        SDL_Rect from = part;
        part = SDL_Rect{place.x + part.x * scale, place.y + part.y * scale, part.w * scale,
                        part.h * scale};
        SDL_Rect to = part;
        SDL_BlitScaled(picture_, &from, surface, &to);
      }
      if (!parts.empty())
        SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
    }
    damaged_ = false;
    last_present_ = now;
  }

  // The parts of the picture that differ from what the window shows, as rectangles of whole
  // tiles, each run of changed tiles along a band one rectangle, stacked runs merged; what the
  // window shows is brought up to date.
  std::vector<SDL_Rect> ChangedParts() {
    constexpr int kTileWidth = 64, kTileHeight = 16;
    constexpr int kAcross = kWidth / kTileWidth, kBands = kHeight / kTileHeight;
    static_assert(kWidth % kTileWidth == 0 && kHeight % kTileHeight == 0);
    std::vector<SDL_Rect> parts;
    for (int band = 0; band < kBands; ++band) {
      bool changed[kAcross] = {};
      for (int y = band * kTileHeight; y < (band + 1) * kTileHeight; ++y) {
        for (int t = 0; t < kAcross; ++t) {
          const std::size_t at = y * kWidth + t * kTileWidth;
          changed[t] = changed[t] || std::memcmp(&pixels_[at], &on_screen_[at],
                                                 kTileWidth * sizeof pixels_[0]) != 0;
        }
      }
      for (int t = 0; t < kAcross;) {
        if (!changed[t]) {
          ++t;
          continue;
        }
        int end = t;
        while (end < kAcross && changed[end])
          ++end;
        const SDL_Rect run{t * kTileWidth, band * kTileHeight, (end - t) * kTileWidth, kTileHeight};
        for (int y = run.y; y < run.y + run.h; ++y)
          std::copy_n(&pixels_[y * kWidth + run.x], run.w, &on_screen_[y * kWidth + run.x]);
        const auto above = std::find_if(parts.begin(), parts.end(), [&run](const SDL_Rect& p) {
          return p.x == run.x && p.w == run.w && p.y + p.h == run.y;
        });
        if (above != parts.end()) {
          above->h += run.h;
        } else {
          parts.push_back(run);
        }
        t = end;
      }
    }
    return parts;
  }

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  std::vector<std::uint32_t> pixels_;  // the composed picture, ARGB
  SDL_Surface* picture_ = nullptr;     // the same pixels, for blitting
  // What the window shows, and where: a present sends only what differs.
  std::vector<std::uint32_t> on_screen_ = std::vector<std::uint32_t>(kWidth * kHeight);
  SDL_Surface* surface_ = nullptr;
  SDL_Rect place_{0, 0, 0, 0};
  std::unique_ptr<Beeper> beeper_;
  KeyBuffer keys_;
  std::uint64_t keys_pushed_ = 0;  // keys that came, kept or not
  char keypad_text_ = '\0';

  std::uint64_t shown_ = ~std::uint64_t{0};
  bool damaged_ = true;
  Clock::time_point last_present_{};
  double refresh_ = 1.0 / 60;

  Clock::time_point base_time_{};
  std::uint64_t base_statements_ = 0;
};

}  // namespace

int RunInWindow(const char* title, void (*program)()) {
  Window window;
  std::string error;
  if (!window.Open(title, error)) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), error.c_str());
    return 1;
  }
  TheModel() = Model();
  TheModel().SetColour(7);
  InstallBackend(&window);
  window.Rebase(Clock::now());
  int status = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), failure.what());
    status = 1;
  }
  InstallBackend(nullptr);
  return status;
}

}  // namespace screen

// Under LeakSanitizer: what the system's D-Bus library, which SDL uses for the desktop, keeps
// until the process ends is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
// ... and that the suppression served is not worth a table on stderr at every exit.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
