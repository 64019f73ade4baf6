// The page's contract (page_contract.h): the page's side of each call written out, the exports,
// and the constants the page reads at start.
#include "web/page_contract.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>

#include "screen/model.h"
#include "screen/units/beep.h"
#include "screen/units/help.h"
#include "screen/units/keys.h"
#include "screen/units/paced_backend.h"
#include "screen/units/status.h"

// clang-format off
EM_JS(void, PageStart, (const char* contract_json), {
  Module.page.start(JSON.parse(UTF8ToString(contract_json)));
});
EM_JS(double, PageNow, (), { return performance.now(); });
EM_JS(void, PageShow, (const std::uint8_t* rgba, int width, int height, const int* parts, int count), {
  Module.page.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                   HEAP32.subarray(parts >> 2, (parts >> 2) + count * 4));
});
EM_JS(void, PagePut, (const std::uint8_t* rgba, int width, int height, const int* parts, int count), {
  Module.page.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                  HEAP32.subarray(parts >> 2, (parts >> 2) + count * 4));
});
EM_JS(void, PagePlaced, (int x, int y, int width, int height, int scale), {
  Module.page.placed(x, y, width, height, scale);
});
EM_JS(void, PageSpeak, (const char* utf8), { Module.page.speak(UTF8ToString(utf8)); });
EM_JS(void, PageSetBeep, (const float* samples, int count), {
  Module.page.setBeep(HEAPF32.slice(samples >> 2, (samples >> 2) + count));
});
EM_JS(void, PageBeep, (), { Module.page.beep(); });
EM_JS(void, PageToggleFullScreen, (), { Module.page.fullScreen(); });
EM_JS(void, PageToggleWholeScale, (), { Module.page.wholeScale(); });
EM_JS(void, PageToggleSound, (), { Module.page.toggleSound(); });
EM_JS(void, PageToggleFlash, (), { Module.page.toggleFlash(); });
EM_JS(void, PageShowHelp, (), { Module.page.showHelp(); });
EM_JS(void, PagePaused, (int paused), { Module.page.paused(paused !== 0); });
EM_JS(void, PageProgramSays, (const char* utf8), { Module.page.programSays(UTF8ToString(utf8)); });
EM_ASYNC_JS(void, PageWaitForKey, (), { await Module.page.waitForKey(); });
EM_ASYNC_JS(void, PageWaitFor, (double ms, int key_ends), {
  await Module.page.waitFor(ms, key_ends !== 0);
});
EM_JS(void, PageEnded, (int status), { Module.page.ended(status); });
EM_JS(void, PageCursor, (int hand), { Module.page.cursor(hand !== 0); });
EM_JS(void, PageTitle, (const char* utf8), { Module.page.title(UTF8ToString(utf8)); });
// clang-format on

namespace {

// A character the page gave, where it is one.
bool IsCharacter(int ch) {
  return ch > 0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int page_key(int name, int repeat, int ch) {
  if (!screen::page::Running()) return -1;
  screen::page::Key(name, repeat != 0, IsCharacter(ch) ? static_cast<char32_t>(ch) : U'\0');
  return screen::page::Dropped();
}

extern "C" EMSCRIPTEN_KEEPALIVE int page_text(int ch) {
  if (!screen::page::Running()) return -1;
  if (IsCharacter(ch)) screen::page::Text(static_cast<char32_t>(ch));
  return screen::page::Dropped();
}

// Needs no running game, because the canvas outlives the backend. The answer comes back through
// PagePlaced before this call returns.
extern "C" EMSCRIPTEN_KEEPALIVE void page_place(int width, int height, int whole) {
  screen::page::Place(width, height, whole != 0);
}

// Does nothing while the place is a whole multiple or empty. Once it has painted, later changes
// are scaled and put as well.
extern "C" EMSCRIPTEN_KEEPALIVE void page_paint() {
  screen::page::Paint();
}

// A result of 0 only says that a game runs: a kind outside the contract's range is ignored without
// an error.
extern "C" EMSCRIPTEN_KEEPALIVE int page_pointer(int kind, double x, double y) {
  if (!screen::page::Running()) return -1;
  screen::page::Pointer(kind, x, y);
  return 0;
}

namespace screen::page {
namespace {

// A text as a JSON string (the program's own texts: no control characters).
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A number as JSON text that reads back as the same double.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string ContractJson(const std::string& help_japanese, const std::string& help_english) {
  const std::string json = [&] {
    std::string out = "{\"width\":" + std::to_string(kWidth) +
                      ",\"height\":" + std::to_string(kHeight) + ",\"keys\":{";
    // The keys a page names (KeyboardEvent's code where the place matters, its key elsewhere),
    // by their number in the key table.
    for (const KeyRow& key : kKeyTable) {
      if (key.page_name == nullptr) continue;
      if (out.back() != '{') out += ',';
      out += std::string("\"") + key.page_name + "\":" + std::to_string(static_cast<int>(key.name));
    }
    // What the pointer did, as the program numbers it.
    using Change = PointerChange;
    out += "},\"pointer\":{";
    const std::pair<const char*, Change> changes[] = {{"moved", Change::kMoved},
                                                      {"pressed", Change::kPressed},
                                                      {"released", Change::kReleased},
                                                      {"gone", Change::kGone}};
    for (const auto& [name, change] : changes) {
      if (out.back() != '{') out += ',';
      out += std::string("\"") + name + "\":" + std::to_string(static_cast<int>(change));
    }
    // The beep's timing (beep.h): its samples' rate, how long sound lingers before the page
    // suspends it, how many seconds of beeps may wait at most.
    out += "},\"beep\":{\"rate\":" + std::to_string(kBeepSampleRate) +
           ",\"linger\":" + Number(kSoundLingerSeconds) +
           ",\"most\":" + Number(kMaxQueuedSoundSeconds);
    // The runtime's help and what it says beside the picture (help.h, status.h).
    out += "},\"help\":{\"title\":[" + Json(kHelpTitle.japanese) + "," + Json(kHelpTitle.english) +
           "],\"goal\":[";
    for (const HelpLine& line : kHelpGoal) {
      if (out.back() != '[') out += ',';
      out += "[" + Json(line.japanese) + "," + Json(line.english) + "]";
    }
    if (!help_japanese.empty()) out += ",[" + Json(help_japanese) + "," + Json(help_english) + "]";
    out += "],\"rows\":[";
    for (const HelpRow& row : kHelpRows) {
      if (out.back() != '[') out += ',';
      out += "[" + Json(row.keys) + "," + Json(row.japanese) + "," + Json(row.english);
      out += (row.touch != nullptr ? "," + Json(row.touch) : "") + "]";
    }
    out += "]},\"status\":{\"paused\":" + Json(kStatusPaused) + ",\"muted\":" + Json(kStatusMuted) +
           ",\"notKept\":" + Json(kStatusNotKept) + ",\"help\":" + Json(kStatusHelp) +
           ",\"between\":" + Json(kStatusBetween) + ",\"flashMs\":" + Number(kFlashSeconds * 1000) +
           ",\"touch\":{\"paused\":" + Json(kStatusPausedTouch) +
           ",\"muted\":" + Json(kStatusMutedTouch) + ",\"help\":" + Json(kStatusHelpTouch) + "}";
    return out + "}}";
  }();
  return json;
}

}  // namespace screen::page
