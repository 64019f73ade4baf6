// Keys as the program sees them: each the text of one character, waiting in typing order.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace screen {

// The key a typed character gives: full-width digits from an input method count as the
// digits; everything else is itself.
std::string KeyForCharacter(char32_t ch);

// Splits UTF-8 text into the keys its characters give.
std::deque<std::string> KeysForText(const std::string& utf8);

// Keys typed and not yet taken. DEPARTURE: it holds 256 keys; when it is full the newest keys
// are dropped, so a flood of keys costs bounded memory and never reorders what was typed.
class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 256;

  // False when the key was dropped because the buffer is full.
  bool Push(std::string key);
  // False when no key waits.
  bool Pop(std::string& key);
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  std::size_t dropped() const { return dropped_; }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
  std::size_t dropped_ = 0;
};

// What a key press means for the window, beside any key it types.
enum class WindowAction {
  kNone,
  kToggleFullScreen,  // F11
  kToggleWholeScale,  // F10: whole multiples only, or the picture filling the window
  kToggleSound,       // F9: the beeps heard or silent
  kToggleFlash,       // F8: each beep's flash shown or not
  kShowHelp,          // F1: how to play, the runtime's help
};

// The keys of a keyboard that type something other than text, or do something to the window,
// by their place on the keyboard: the platform layers name theirs by these. Each has its row in
// kKeyTable, in this order.
enum class KeyName {
  kOther,  // types nothing of its own (a printable key comes as text)
  kReturn,
  kReturn2,
  kKeypadEnter,
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kBackspace,
  kTab,
  kEscape,
  kF11,
  kF10,
  // The digit keys of the main row, by their place: 1 to 9, then 0, whatever they type.
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kDigit0,
  kF2,
  kF9,
  kF8,
  kF1,
};

// What a key's press does.
enum class KeyUse {
  kNothing,  // types nothing of its own
  // Types its text at the press. Where the same text comes right after the press (a keypad
  // digit with NumLock on), that is the press's echo, not taken twice. DEPARTURE: the keypad's
  // digits are digits whatever NumLock says, and its Enter is Return.
  kTypes,
  // DEPARTURE: a digit key of the main row. It types what its text says when that is a digit,
  // and its own text, the digit of its place, when the text is one other character (as on a
  // French keyboard, where the row types & é " ' ... unshifted), so that the game plays on any
  // layout. A press that types no text types nothing: an input method that composes takes the
  // key and gives its character later.
  kByPlace,
  kActs,  // acts on the window (its action) and types nothing, once however long it is held
  // DEPARTURE: the hint key. Its press waits among the keys as the hint's entry, its text, which
  // a read turns into the key the program's hint gives there (hint_key.h): a kept game holds that
  // key, never the entry.
  kHint,
};

// The hint key's entry in the key buffer: several characters, as no typed key is.
inline constexpr char kHintEntry[] =
    "\x01"
    "hint";

// One key: everything each side (the window, the page) knows of it.
struct KeyRow {
  KeyName name;
  const char* text;  // the key it types: at its press (kTypes), or by its place (kByPlace)
  KeyUse use;
  WindowAction action;    // kActs: what it does
  const char* page_name;  // a page's name for it (KeyboardEvent's code, or its key), or nullptr
                          // where a page leaves the key to the browser
};

// The key table. Adding a key is one row here (and its name above); the window's part maps the
// keyboard's place for it to the name.
inline constexpr auto kKeyTable = [] {
  using enum KeyUse;
  using enum WindowAction;
  return std::to_array<KeyRow>({
      // clang-format off
      // name                 text    use       action             page name
      {KeyName::kOther,       "",     kNothing, kNone,             nullptr},
      {KeyName::kReturn,      "\r",   kTypes,   kNone,             "Enter"},
      {KeyName::kReturn2,     "\r",   kTypes,   kNone,             nullptr},
      {KeyName::kKeypadEnter, "\r",   kTypes,   kNone,             "NumpadEnter"},
      {KeyName::kKeypad0,     "0",    kTypes,   kNone,             "Numpad0"},
      {KeyName::kKeypad1,     "1",    kTypes,   kNone,             "Numpad1"},
      {KeyName::kKeypad2,     "2",    kTypes,   kNone,             "Numpad2"},
      {KeyName::kKeypad3,     "3",    kTypes,   kNone,             "Numpad3"},
      {KeyName::kKeypad4,     "4",    kTypes,   kNone,             "Numpad4"},
      {KeyName::kKeypad5,     "5",    kTypes,   kNone,             "Numpad5"},
      {KeyName::kKeypad6,     "6",    kTypes,   kNone,             "Numpad6"},
      {KeyName::kKeypad7,     "7",    kTypes,   kNone,             "Numpad7"},
      {KeyName::kKeypad8,     "8",    kTypes,   kNone,             "Numpad8"},
      {KeyName::kKeypad9,     "9",    kTypes,   kNone,             "Numpad9"},
      {KeyName::kBackspace,   "\b",   kTypes,   kNone,             "Backspace"},
      // On a page Tab moves the focus on, never trapped by the game.
      {KeyName::kTab,         "\t",   kTypes,   kNone,             nullptr},
      {KeyName::kEscape,      "\x1b", kTypes,   kNone,             "Escape"},
      // DEPARTURE: F11 switches full screen and types nothing.
      {KeyName::kF11,         "",     kActs,    kToggleFullScreen, "F11"},
      // DEPARTURE: F10 switches whole multiples only and types nothing.
      {KeyName::kF10,         "",     kActs,    kToggleWholeScale, "F10"},
      {KeyName::kDigit1,      "1",    kByPlace, kNone,             "Digit1"},
      {KeyName::kDigit2,      "2",    kByPlace, kNone,             "Digit2"},
      {KeyName::kDigit3,      "3",    kByPlace, kNone,             "Digit3"},
      {KeyName::kDigit4,      "4",    kByPlace, kNone,             "Digit4"},
      {KeyName::kDigit5,      "5",    kByPlace, kNone,             "Digit5"},
      {KeyName::kDigit6,      "6",    kByPlace, kNone,             "Digit6"},
      {KeyName::kDigit7,      "7",    kByPlace, kNone,             "Digit7"},
      {KeyName::kDigit8,      "8",    kByPlace, kNone,             "Digit8"},
      {KeyName::kDigit9,      "9",    kByPlace, kNone,             "Digit9"},
      {KeyName::kDigit0,      "0",    kByPlace, kNone,             "Digit0"},
      {KeyName::kF2,          kHintEntry, kHint, kNone,            "F2"},
      // DEPARTURE: F9 switches the sound, F8 the beep's flash, F1 shows the help; none types.
      {KeyName::kF9,          "",     kActs,    kToggleSound,      "F9"},
      {KeyName::kF8,          "",     kActs,    kToggleFlash,      "F8"},
      {KeyName::kF1,          "",     kActs,    kShowHelp,         "F1"},
      // clang-format on
  });
}();

// A key's row.
constexpr const KeyRow& RowOf(KeyName name) {
  return kKeyTable[static_cast<std::size_t>(name)];
}

// The row at a number a page gives (its place in the table), or nullptr where there is none.
const KeyRow* KeyRowAt(int index);

// The table has one row for each name, in the names' order.
constexpr bool KeyTableInOrder() {
  for (std::size_t i = 0; i < std::size(kKeyTable); ++i)
    if (static_cast<std::size_t>(kKeyTable[i].name) != i) return false;
  return true;
}
static_assert(KeyTableInOrder(), "kKeyTable lists every KeyName once, in the enum's order");

struct KeyPress {
  std::string key;  // the key it types, or empty
  WindowAction action = WindowAction::kNone;
};

// Turns a keyboard's presses and texts into the program's keys, by the key table's rows (a
// press's echo, the main row's digits by their place). Give it every event, in order, so that it
// knows what came right after a press.
class KeyTranslator {
 public:
  // A key press; a repeat is one the keyboard makes while the key is held.
  KeyPress Press(KeyName name, bool repeat);
  // Typed text: the keys its characters give.
  std::vector<std::string> Text(const std::string& utf8);
  // Any other event.
  void Other() { pressed_ = nullptr; }

 private:
  const KeyRow* pressed_ = nullptr;  // the row of the press just before, for the text after it
};

}  // namespace screen
