// Keys as the program sees them: each the text of one character, waiting in typing order.
#pragma once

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

// The keys of a keyboard that type something other than text, or do something to the window,
// by their place on the keyboard: the platform layers name theirs by these.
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
  kF10,  // after F11: a page names the keys by their number here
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
};

// What a key press means for the window, beside any key it types.
enum class WindowAction {
  kNone,
  kToggleFullScreen,  // F11
  kToggleWholeScale,  // F10: whole multiples only, or the picture filling the window
};

struct KeyPress {
  std::string key;  // the key it types, or empty
  WindowAction action = WindowAction::kNone;
};

// Turns a keyboard's presses and texts into the program's keys. Keypad digits are digits
// whatever NumLock says; with NumLock on, the same digit also comes as text right after its
// press and is not taken twice. A digit key of the main row types what its text says when
// that is a digit, and its own digit when the text is another character (as on a French
// keyboard, where the row types & é " ' ... unshifted); a press that types no text types
// nothing, since an input method that composes takes the key and gives its character later.
// Give it every event, in order, so that it knows what came right after a press.
class KeyTranslator {
 public:
  // A key press; a repeat is one the keyboard makes while the key is held.
  KeyPress Press(KeyName name, bool repeat);
  // Typed text: the keys its characters give.
  std::vector<std::string> Text(const std::string& utf8);
  // Any other event.
  void Other() {
    echo_ = '\0';
    place_ = '\0';
  }

 private:
  char echo_ = '\0';   // the text a keypad digit's press already gave
  char place_ = '\0';  // the digit of the main-row key just pressed, for its text
};

}  // namespace screen
