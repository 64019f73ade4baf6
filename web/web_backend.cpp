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
#include "screen/spoken.h"
#include "screen/startup.h"
#include "screen/units/beep.h"
#include "screen/units/keys.h"
#include "screen/units/paced_backend.h"
#include "screen/units/placement.h"
#include "screen/units/pointing.h"
#include "screen/units/sharp_scale.h"
#include "screen/units/status.h"
#include "web/page_contract.h"
#include "web/page_journal_store.h"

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
// scaled here, as the window scales it. Either way only the tiles the model marked changed are
// composed and go to the canvas.
class Canvas {
 public:
  const Placement& Place(int width, int height, bool whole) {
    place_ = PlacePicture(width, height, whole ? Fit::kWhole : Fit::kFill);
    return place_;
  }
  const Placement& place() const { return place_; }

  // Gives the page the model's changed tiles, composed; where the page does not enlarge the
  // picture itself, scaled as well.
  void Show(Model& model) {
    const std::vector<Rect> changed = model.TakeChanged().Rects();
    if (changed.empty()) return;
    auto* rgba = reinterpret_cast<std::uint8_t*>(picture_.data());
    parts_.clear();
    for (const Rect& part : changed) {
      model.ComposeRgba(rgba, part);
      parts_.insert(parts_.end(), {part.x, part.y, part.w, part.h});
    }
    PageShow(rgba, kWidth, kHeight, parts_.data(), static_cast<int>(changed.size()));
    if (!place_.whole() && scaled_) Put(changed);
  }

  // All of it, scaled to the place, into a canvas of its size.
  void Paint() {
    if (place_.whole() || place_.rect.w <= 0 || place_.rect.h <= 0) return;
    scaled_ = true;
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
  bool scaled_ = false;  // whether the canvas holds a scaled picture, kept up to date
  // The picture as the page was given it: the model's composition, tile by tile, R, G, B, A.
  std::vector<std::uint32_t> picture_ = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);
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
  explicit Page(Model& model) : PacedBackend(model, Seconds, kMinWait) {
    std::vector<float> beep;
    for (const std::int16_t sample : BeepSamples())
      beep.push_back(static_cast<float>(sample) / 32768.0f);
    PageSetBeep(beep.data(), static_cast<int>(beep.size()));
  }

  // A key pressed on the page, named as the key table names it, and the character it typed
  // (none: '\0'), as the window has them; what it does to the page itself (full screen, whole
  // multiples) the page is told at once.
  void Key(KeyName name, bool repeat, char32_t ch) {
    KeyPress press = translator_.Press(name, repeat);
    if (!press.key.empty()) keys().Push(std::move(press.key));
    if (ch != U'\0') {
      Text(ch);
    } else {
      translator_.Other();
    }
    switch (press.action) {
      case WindowAction::kToggleFullScreen:
        PageToggleFullScreen();
        break;
      case WindowAction::kToggleWholeScale:
        PageToggleWholeScale();
        break;
      case WindowAction::kToggleSound:
        PageToggleSound();
        break;
      case WindowAction::kToggleFlash:
        PageToggleFlash();
        break;
      case WindowAction::kShowHelp:
        PageShowHelp();
        break;
      case WindowAction::kNone:
        break;
    }
  }

  // A character typed on the page: by a key, an input method or an on-screen key.
  void Text(char32_t ch) {
    std::string text;
    AppendUtf8(text, ch);
    for (std::string& key : translator_.Text(text))
      keys().Push(std::move(key));
  }

  std::size_t dropped() const { return keys().dropped(); }

  // DEPARTURE: a press of the pointer types the key of what it hit (the program's table).
  void StartPointer(const PointerMap& map) { SetPointerMap(map); }
  // The page tells a screen reader what the screen says, as the program reads it.
  void StartSpoken(Speech spoken) { spoken_screen_ = spoken; }
  void StartHint(Hint hint) { SetHint(hint); }
  // The program's status after its name in the page's title, as in the window's.
  void StartStatus(const char* title, Status status) {
    title_ = title;
    SetStatus(status);
  }

  // The pointer at a point of the canvas, in its device pixels; a change the program does not
  // know (the page's contract numbers them) is none.
  void Point(int kind, double x, double y) {
    if (kind < static_cast<int>(PointerChange::kMoved) ||
        kind > static_cast<int>(PointerChange::kGone))
      return;
    int px = 0, py = 0;
    const bool on_picture = PicturePoint(TheCanvas().place().rect, x, y, px, py);
    Pointer(static_cast<PointerChange>(kind), on_picture, px, py);
  }

  void Beep() override {
    ++beeps_;
    PageBeep();
  }

 private:
  // The page delivers its events while the program waits: none are left to handle.
  void PumpEvents() override {}
  // A timed wait; a key ends it only where the pacer says one does (the program polls for it),
  // so keys in a counting pause wake nothing.
  void Sleep(double seconds, bool key_ends) override {
    if (key_ends) Speak();  // the program polls for the player's key
    PageWaitFor(seconds * 1000.0, key_ends ? 1 : 0);
  }
  void SleepUntilEvent() override {
    Speak();
    PageWaitForKey();
  }

  // Tells the page what the screen says, where the program waits for the player: what changed,
  // or, where nothing did but the program beeped (it asks again), the same once more.
  void Speak() {
    if (spoken_screen_ == nullptr) return;
    std::vector<SpokenLine> lines = spoken_screen_(model());
    const bool again = lines == spoken_ && beeps_ > 0;
    beeps_ = 0;
    if (lines == spoken_ && !again) return;
    spoken_ = std::move(lines);
    std::string text = again ? "again\n" : "\n";
    for (const SpokenLine& line : spoken_)
      text += line.key + "\t" + line.text + "\n";
    PageSpeak(text.c_str());
  }
  bool NeedsPresent() const override { return model().changed().any(); }
  // The page draws its canvas again itself, from what it was given last.
  bool Damaged() const override { return false; }
  double RefreshSeconds() const override { return kRefresh; }
  void ShowHand(bool hand) override { PageCursor(hand ? 1 : 0); }
  void ShowPaused(bool paused) override { PagePaused(paused ? 1 : 0); }
  void ShowStatus(const std::string& line) override {
    PageTitle(WindowTitle(title_, RuntimeStatus{.program = line, .help_key = false}).c_str());
    PageProgramSays(line.c_str());
  }

  // Shows what changed in the picture now: the page puts it on the screen at its next frame.
  void Present() override { TheCanvas().Show(model()); }

  KeyTranslator translator_;

  std::string title_;               // the program's name, before its status in the page's title
  Speech spoken_screen_ = nullptr;  // what the screen says, read off the model
  std::vector<SpokenLine> spoken_;  // what the page was told the screen says
  int beeps_ = 0;                   // beeps since then
};

Page* g_page = nullptr;

}  // namespace

// The page's standard streams are the browser's console, always open: nothing to reopen, and
// no file system to compile in for it.
void OpenStandardStreams() {}

int RunOnScreen(const char* title, void (*program)(), const StartSettings& settings,
                WindowAtEnd* /*at_end: the page keeps its own*/) {
  Page page(TheModel());
  page.StartPointer(settings.pointer);
  page.StartSpoken(settings.spoken);
  page.StartHint(settings.hint);
  page.StartStatus(title, settings.status);
  g_page = &page;
  // The page gives the program what it has kept for it (keys typed while it loaded) as soon as
  // it knows the program's constants.
  PageStart(page::ContractJson(settings.help_japanese, settings.help_english).c_str());
  int status;
  if (settings.keep) {
    PageJournalStore store;  // waits until the page knows whether this tab keeps the game
    status = RunKept(page, program, nullptr, store, {settings.keep_rules, settings.fresh});
  } else {
    status = RunProgram(page, program, nullptr);
  }
  g_page = nullptr;
  PageEnded(status);
  return status;
}

}  // namespace screen

// What the page's exports ask (page_contract.cpp).
namespace screen::page {

bool Running() {
  return g_page != nullptr;
}

// Only a key the table gives a page name is the page's; any other number types no key of its
// own, as a key of no name.
void Key(int name, bool repeat, char32_t ch) {
  const KeyRow* row = KeyRowAt(name);
  g_page->Key(row != nullptr && row->page_name != nullptr ? row->name : KeyName::kOther, repeat,
              ch);
}

void Text(char32_t ch) {
  g_page->Text(ch);
}

int Dropped() {
  return static_cast<int>(g_page->dropped());
}

// Tells the page the place: left, top, width, height and the whole scale (0 where the program
// scales the picture: the page then calls page_paint once its canvas has the place's size).
void Place(int width, int height, bool whole) {
  const Placement& place = TheCanvas().Place(width, height, whole);
  PagePlaced(place.rect.x, place.rect.y, place.rect.w, place.rect.h, place.scale);
}

void Paint() {
  TheCanvas().Paint();
}

void Pointer(int kind, double x, double y) {
  g_page->Point(kind, x, y);
}

}  // namespace screen::page
