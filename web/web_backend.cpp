// The browser backend: the composed picture into the page's canvas, keys from the page's
// events, the beep through Web Audio, and the program's clock paced against the page's clock.
//
// The program runs on the page's one thread. Where it waits (for a key, or for real time to
// catch up with its clock) it gives the thread back to the browser until a promise settles:
// a key, or a timer. In between the browser shows the canvas and delivers events; it runs
// nothing of the program while it waits.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/clock_rate.h"
#include "screen/model.h"
#include "screen/screen.h"
#include "screen/startup.h"
#include "screen/units/beep.h"
#include "screen/units/keys.h"
#include "screen/units/paced_backend.h"
#include "screen/units/placement.h"
#include "screen/units/sharp_scale.h"
#include "screen/units/tile_diff.h"

// What the page (page.js) gives the program. Times are the page's milliseconds.
// clang-format off
EM_JS(double, PageNow, (), { return performance.now(); });
EM_JS(void, PageShow, (const std::uint8_t* rgba), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4));
});
// Parts of the picture scaled to its place (width by height pixels R, G, B, A), each part four
// numbers: left, top, width, height.
EM_JS(void, PagePut, (const std::uint8_t* rgba, int width, int height, const int* parts, int count), {
  Module.page.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                  HEAP32.subarray(parts >> 2, (parts >> 2) + count * 4));
});
EM_JS(void, PageSetBeep, (const float* samples, int count, int rate, double linger, double most), {
  Module.page.setBeep(HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate, linger, most);
});
EM_JS(void, PageBeep, (), { Module.page.beep(); });
EM_JS(void, PageEnded, (int status), { Module.page.ended(status); });
// Settles when a key comes.
EM_ASYNC_JS(void, PageWaitForKey, (), { await Module.page.waitForKey(); });
// Settles after the time, or at a key where keyEnds.
EM_ASYNC_JS(void, PageWaitFor, (double ms, int keyEnds), {
  await Module.page.waitFor(ms, keyEnds !== 0);
});
// clang-format on

namespace screen {
namespace {

// The shortest lead worth a wait (see Page).
constexpr double kMinWait = 0.002;
// At most one picture a display refresh while the program runs late, flat out.
constexpr double kRefresh = 1.0 / 60;

double Seconds() {
  return PageNow() / 1000.0;
}

// The picture on the page's canvas, placed by the window's rule. At a whole multiple the page
// enlarges the 640 by 400 picture itself, each pixel a square; anywhere else the picture is
// scaled here, as the window scales it, and only the parts that changed go to the canvas.
class Canvas {
 public:
  const Placement& Place(int width, int height, bool whole) {
    place_ = PlacePicture(width, height, whole ? Fit::kWhole : Fit::kFill);
    return place_;
  }

  // The picture, 640 by 400 pixels R, G, B, A, composed anew.
  std::uint32_t* picture() { return picture_.data(); }

  // Gives the page the picture as it is now; where the page does not enlarge it itself, the
  // parts that changed since it was last given, scaled.
  void Show() {
    PageShow(reinterpret_cast<const std::uint8_t*>(picture_.data()));
    if (!place_.whole() && scaled_) Put(ChangedTiles(picture_.data(), shown_.data()));
  }

  // All of it, scaled to the place, into a canvas of its size.
  void Paint() {
    if (place_.whole() || place_.rect.w <= 0 || place_.rect.h <= 0) return;
    scaled_ = true;
    shown_ = picture_;
    Put({Rect{0, 0, kWidth, kHeight}});
  }

 private:
  void Put(const std::vector<Rect>& changed) {
    if (changed.empty()) return;
    const int w = place_.rect.w, h = place_.rect.h;
    scaler_.Prepare(place_);
    pixels_.resize(static_cast<std::size_t>(w) * h);
    parts_.clear();
    for (const Rect& from : changed) {
      const Rect part = scaler_.Scale(picture_.data(), from, pixels_.data(), w);
      parts_.insert(parts_.end(), {part.x, part.y, part.w, part.h});
    }
    PagePut(reinterpret_cast<const std::uint8_t*>(pixels_.data()), w, h, parts_.data(),
            static_cast<int>(changed.size()));
  }

  Placement place_ = PlacePicture(kWidth, kHeight, Fit::kWhole);
  bool scaled_ = false;  // whether the canvas holds a scaled picture, which shown_ tells
  std::vector<std::uint32_t> picture_ = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);
  std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(kWidth * kHeight);
  SharpScaler scaler_;
  std::vector<std::uint32_t> pixels_;
  std::vector<int> parts_;
};

Canvas& TheCanvas() {
  static Canvas canvas;
  return canvas;
}

class Page final : public PacedBackend {
 public:
  // A lead shorter than kMinWait is not waited for now: handing the thread to the page and
  // getting it back costs about a millisecond, and the next service waits it out with the rest.
  Page() : PacedBackend(Seconds, kMinWait) {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
      const std::uint32_t rgb = kPalette[i];
      // Canvas bytes are R, G, B, A: little-endian 0xAABBGGRR.
      rgba_palette_[i] = 0xFF000000u | (rgb & 0x00FF00u) | (rgb >> 16) | ((rgb & 0xFFu) << 16);
    }
    std::vector<float> beep;
    for (const std::int16_t sample : BeepSamples())
      beep.push_back(static_cast<float>(sample) / 32768.0f);
    PageSetBeep(beep.data(), static_cast<int>(beep.size()), kBeepSampleRate, kSoundLingerSeconds,
                kMaxQueuedSoundSeconds);
  }

  // A key pressed on the page, named as the key table names it. Gives what it does to the
  // page itself (full screen), and counts a key the full buffer dropped.
  WindowAction Press(KeyName name, bool repeat) {
    KeyPress press = translator_.Press(name, repeat);
    translator_.Other();  // a page never echoes a keypad digit as text
    if (!press.key.empty()) keys().Push(std::move(press.key));
    return press.action;
  }

  // A character typed on the page: by a key, an input method or an on-screen key.
  void Text(char32_t ch) {
    std::string text;
    AppendUtf8(text, ch);
    for (std::string& key : translator_.Text(text))
      keys().Push(std::move(key));
  }

  std::size_t dropped() const { return keys().dropped(); }

  void Beep() override { PageBeep(); }

 private:
  // The page delivers its events while the program waits: none are left to handle.
  void PumpEvents() override {}
  // A timed wait; a key ends it only where the pacer says one does (the program polls for it),
  // so keys in a counting pause wake nothing.
  void Sleep(double seconds, bool key_ends) override {
    PageWaitFor(seconds * 1000.0, key_ends ? 1 : 0);
  }
  void SleepUntilEvent() override { PageWaitForKey(); }
  bool NeedsPresent() const override { return TheModel().generation() != shown_; }
  // The page draws its canvas again itself, from what it was given last.
  bool Damaged() const override { return false; }
  double RefreshSeconds() const override { return kRefresh; }

  // Shows the picture now, whatever was shown before: the page puts it on the screen at its
  // next frame.
  void Present() override {
    const Model& model = TheModel();
    model.Compose(colours_.data());
    std::uint32_t* rgba = TheCanvas().picture();
    for (std::size_t i = 0; i < colours_.size(); ++i)
      rgba[i] = rgba_palette_[colours_[i] & 15];
    TheCanvas().Show();
    shown_ = model.generation();
  }

  KeyTranslator translator_;

  std::array<std::uint32_t, 16> rgba_palette_{};
  std::vector<std::uint8_t> colours_ = std::vector<std::uint8_t>(kWidth * kHeight);
  std::uint64_t shown_ = ~std::uint64_t{0};
};

Page* g_page = nullptr;

}  // namespace

// The page's standard streams are the browser's console, always open: nothing to reopen, and
// no file system to compile in for it.
void OpenStandardStreams() {}

int RunInWindow(const char* /*title: the page has its own*/, void (*program)(),
                const StartSettings& /*settings: the page starts as the page is*/) {
  Page page;
  g_page = &page;
  const int status = RunProgram(page, program, nullptr);
  g_page = nullptr;
  PageEnded(status);
  return status;
}

}  // namespace screen

// What the page's events give the program. Each gives -1 when no game runs.

// A key pressed, by its name in the key table (KeyName's order). Gives 1 when the page is to
// turn full screen on or off, 2 when it is to switch to whole multiples only or back, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int page_press(int name, int repeat) {
  using screen::KeyName;
  if (screen::g_page == nullptr) return -1;
  if (name < 0 || name > static_cast<int>(KeyName::kF10)) return 0;
  switch (screen::g_page->Press(static_cast<KeyName>(name), repeat != 0)) {
    case screen::WindowAction::kToggleFullScreen:
      return 1;
    case screen::WindowAction::kToggleWholeScale:
      return 2;
    case screen::WindowAction::kNone:
      break;
  }
  return 0;
}

// A character typed. Gives the count of keys dropped so far because the buffer was full.
extern "C" EMSCRIPTEN_KEEPALIVE int page_text(int ch) {
  if (screen::g_page == nullptr) return -1;
  if (ch > 0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF))
    screen::g_page->Text(static_cast<char32_t>(ch));
  return static_cast<int>(screen::g_page->dropped());
}

// Where the picture goes on a page of this many device pixels, as the window places it: the
// largest area of its shape, or with `whole` the largest whole multiple. Gives left, top,
// width, height and the whole scale (0 where the program scales it: call page_paint once the
// canvas has the place's size).
extern "C" EMSCRIPTEN_KEEPALIVE const int* page_place(int width, int height, int whole) {
  static int out[5];
  const screen::Placement& place = screen::TheCanvas().Place(width, height, whole != 0);
  out[0] = place.rect.x;
  out[1] = place.rect.y;
  out[2] = place.rect.w;
  out[3] = place.rect.h;
  out[4] = place.scale;
  return out;
}

// The whole picture, scaled to the last place, into the canvas.
extern "C" EMSCRIPTEN_KEEPALIVE void page_paint() {
  screen::TheCanvas().Paint();
}
