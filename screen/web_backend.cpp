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
#include <exception>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/model.h"
#include "screen/screen.h"
#include "screen/window.h"

// What the page (page.js) gives the program. Times are the page's milliseconds.
// clang-format off
EM_JS(double, PageNow, (), { return performance.now(); });
EM_JS(void, PageShow, (const std::uint8_t* rgba), {
  Module.page.show(HEAPU8.subarray(rgba, rgba + 640 * 400 * 4));
});
EM_JS(void, PageSetBeep, (const float* samples, int count, int rate), {
  Module.page.setBeep(HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate);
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

// The program's clock: every statement costs the same, so that the replay's busy pause of
// 3,000,001 counting steps lasts 0.2 s on every machine.
constexpr double kStatementSeconds = 0.2 / 3000001.0;
// Statements between two regular services: 20 ms of program time, so a busy pause gives the
// page its thread fifty times a second.
constexpr std::uint64_t kServiceStatements = 300000;
// An empty poll costs as much time as this many statements, so a pause that only polls sleeps
// like the busy pause.
constexpr std::uint64_t kEmptyPollStatements = 15;
// Empty polls this close together (in statements), this many in a row, are a program waiting
// for a key by polling: only there does a key cut a wait short.
constexpr std::uint64_t kTightPoll = 1000;
constexpr int kPollingRun = 8;
// A program running late by more than this gives up catching up, so a slow start never
// shortens a later pause.
constexpr double kMaxDebt = 0.1;
// A lead shorter than this is not waited for now: handing the thread to the page and getting
// it back costs about a millisecond, and the next service waits it out with the rest.
constexpr double kMinWait = 0.002;
// At most one picture a display refresh while the program runs without waiting.
constexpr double kRefresh = 1.0 / 60;

// The beep: a square tone, then a short silence so that beeps in a row stay apart.
constexpr int kSampleRate = 48000;
constexpr int kToneHz = 2000;
constexpr double kToneSeconds = 0.070;
constexpr double kGapSeconds = 0.050;
constexpr double kRampSeconds = 0.001;  // soft edges, no clicks
constexpr float kAmplitude = 6000.0f / 32768.0f;

std::vector<float> BeepSamples() {
  const int tone = static_cast<int>(kToneSeconds * kSampleRate);
  const int gap = static_cast<int>(kGapSeconds * kSampleRate);
  const int ramp = static_cast<int>(kRampSeconds * kSampleRate);
  const int half_period = kSampleRate / kToneHz / 2;
  std::vector<float> samples(tone + gap, 0.0f);
  for (int i = 0; i < tone; ++i) {
    const double edge = std::min({1.0, (i + 1.0) / ramp, (tone - i) / static_cast<double>(ramp)});
    const int sign = (i / half_period) % 2 == 0 ? 1 : -1;
    samples[i] = static_cast<float>(sign * kAmplitude * edge);
  }
  return samples;
}

double Seconds() {
  return PageNow() / 1000.0;
}

class Page final : public Backend {
 public:
  Page() {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
      const std::uint32_t rgb = kPalette[i];
      // Canvas bytes are R, G, B, A: little-endian 0xAABBGGRR.
      rgba_palette_[i] = 0xFF000000u | (rgb & 0x00FF00u) | (rgb >> 16) | ((rgb & 0xFFu) << 16);
    }
    const std::vector<float> beep = BeepSamples();
    PageSetBeep(beep.data(), static_cast<int>(beep.size()), kSampleRate);
  }

  // A key from the page; false when the buffer was full and dropped it.
  bool Key(char32_t ch) {
    ++keys_pushed_;
    return keys_.Push(KeyForCharacter(ch));
  }

  // The program's clock starts afresh from now: nothing it did before is owed.
  void Rebase(double now) {
    base_time_ = now;
    base_statements_ = g_statements;
  }

  void Service() override {
    double now = Seconds();
    double ahead = Ahead(now);
    if (ahead < -kMaxDebt) {
      Rebase(now);
      ahead = 0;
    }
    bool waited = false;
    if (ahead > kMinWait) {
      now = CatchUp(Polling());
      waited = true;
    }
    g_service_due = g_statements + kServiceStatements;
    // Shown when the program's clock has come to the drawing; the page puts it on the screen
    // at its next frame, while the program waits. Only a program running late, flat out, shows
    // at most one picture a refresh.
    if (NeedsShow()) {
      const double since = now - last_show_;
      if (waited || ahead > -kMinWait || since >= kRefresh) {
        Show(now);
      } else {  // at most one a refresh: this one when the refresh has passed
        const auto wait = static_cast<std::uint64_t>((kRefresh - since) / kStatementSeconds);
        g_service_due = g_statements + std::min(kServiceStatements, wait + 1);
      }
    }
  }

  std::string ReadKey() override {
    // What the program drew last is shown when its clock comes to it, whether or not a key
    // waits: the end of a replay keeps its last pause.
    CatchUp(false);
    std::string key;
    if (!keys_.Pop(key)) {
      if (NeedsShow()) Show(Seconds());
      while (!keys_.Pop(key))
        PageWaitForKey();
    } else if (NeedsShow() && Seconds() - last_show_ >= kRefresh) {
      Show(Seconds());  // keys typed ahead: at most one picture a refresh
    }
    // A wait for the player is no debt of the program.
    Rebase(Seconds());
    tight_polls_ = 0;
    return key;
  }

  std::string PollKey() override {
    std::string key;
    if (!keys_.Pop(key)) {
      tight_polls_ = g_statements - last_empty_poll_ < kTightPoll ? tight_polls_ + 1 : 0;
      last_empty_poll_ = g_statements;
      g_statements += kEmptyPollStatements;
    } else {
      tight_polls_ = 0;
    }
    return key;
  }

  void Beep() override { PageBeep(); }

  // Shows the picture now, whatever was shown before.
  void Show(double now) {
    const Model& model = TheModel();
    model.Compose(colours_.data());
    for (std::size_t i = 0; i < colours_.size(); ++i)
      rgba_[i] = rgba_palette_[colours_[i] & 15];
    PageShow(reinterpret_cast<const std::uint8_t*>(rgba_.data()));
    shown_ = model.generation();
    last_show_ = now;
  }

 private:
  double Ahead(double now) const {
    const double program = static_cast<double>(g_statements - base_statements_) * kStatementSeconds;
    return program - (now - base_time_);
  }

  // Whether the program is waiting for a key by polling for it.
  bool Polling() const {
    return tight_polls_ >= kPollingRun && g_statements - last_empty_poll_ < kTightPoll;
  }

  // Waits until real time has caught up with the program's clock. Where key_ends, a key ends the
  // wait, and the program's lead is dropped: it was only polling. Gives the time it ends.
  double CatchUp(bool key_ends) {
    const std::uint64_t pushed = keys_pushed_;
    double now = Seconds();
    for (double ahead = Ahead(now); ahead > 0; ahead = Ahead(now)) {
      PageWaitFor(ahead * 1000.0, key_ends ? 1 : 0);
      now = Seconds();
      if (key_ends && keys_pushed_ != pushed) {
        Rebase(now);
        break;
      }
    }
    return now;
  }

  bool NeedsShow() const { return TheModel().generation() != shown_; }

  KeyBuffer keys_;
  std::uint64_t keys_pushed_ = 0;  // keys that came, kept or not
  std::uint64_t last_empty_poll_ = 0;
  int tight_polls_ = 0;

  std::array<std::uint32_t, 16> rgba_palette_{};
  std::vector<std::uint8_t> colours_ = std::vector<std::uint8_t>(kWidth * kHeight);
  std::vector<std::uint32_t> rgba_ = std::vector<std::uint32_t>(kWidth * kHeight);
  std::uint64_t shown_ = ~std::uint64_t{0};
  double last_show_ = -1.0;

  double base_time_ = 0;
  std::uint64_t base_statements_ = 0;
};

Page* g_page = nullptr;

}  // namespace

int RunInWindow(const char* /*title: the page has its own*/, void (*program)()) {
  Page page;
  g_page = &page;
  TheModel() = Model();
  TheModel().SetColour(7);
  InstallBackend(&page);
  page.Show(Seconds());
  page.Rebase(Seconds());
  int status = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    status = 1;
  }
  InstallBackend(nullptr);
  g_page = nullptr;
  PageEnded(status);
  return status;
}

}  // namespace screen

// Called by the page for each key typed or tapped: the character it types (13 for Return).
// Gives 0 when the key was dropped because 256 keys wait already, -1 when no game runs.
extern "C" EMSCRIPTEN_KEEPALIVE int page_key(int ch) {
  if (screen::g_page == nullptr || ch <= 0 || ch > 0x10FFFF) return -1;
  return screen::g_page->Key(static_cast<char32_t>(ch)) ? 1 : 0;
}
