#include "screen/units/keys.h"

#include <utility>

#include "screen/model.h"

namespace screen {

std::string KeyForCharacter(char32_t ch) {
  // DEPARTURE: the full-width digits of a Japanese input method are the digits.
  if (ch >= U'０' && ch <= U'９') ch = U'0' + (ch - U'０');
  std::string key;
  AppendUtf8(key, ch);
  return key;
}

std::deque<std::string> KeysForText(const std::string& utf8) {
  std::deque<std::string> keys;
  std::size_t pos = 0;
  while (pos < utf8.size())
    keys.push_back(KeyForCharacter(NextUtf8(utf8, pos)));
  return keys;
}

KeyPress KeyTranslator::Press(KeyName name, bool repeat) {
  Other();
  switch (name) {
    case KeyName::kF10:  // DEPARTURE: F10 switches whole multiples only and types nothing
      return KeyPress{"", repeat ? WindowAction::kNone : WindowAction::kToggleWholeScale};
    case KeyName::kF11:  // DEPARTURE: F11 switches full screen and types nothing
      return KeyPress{"", repeat ? WindowAction::kNone : WindowAction::kToggleFullScreen};
    case KeyName::kKeypad0:
    case KeyName::kKeypad1:
    case KeyName::kKeypad2:
    case KeyName::kKeypad3:
    case KeyName::kKeypad4:
    case KeyName::kKeypad5:
    case KeyName::kKeypad6:
    case KeyName::kKeypad7:
    case KeyName::kKeypad8:
    case KeyName::kKeypad9:
      // DEPARTURE: keypad digits are digits whatever NumLock says; with NumLock on the same
      // digit also comes as text right after, and is not taken twice.
      echo_ =
          static_cast<char>('0' + (static_cast<int>(name) - static_cast<int>(KeyName::kKeypad0)));
      return KeyPress{std::string(1, echo_)};
    case KeyName::kReturn:
    case KeyName::kReturn2:
    case KeyName::kKeypadEnter:  // DEPARTURE: the keypad's Enter is Return
      return KeyPress{"\r"};
    case KeyName::kBackspace:
      return KeyPress{"\b"};
    case KeyName::kTab:
      return KeyPress{"\t"};
    case KeyName::kEscape:
      return KeyPress{"\x1b"};
    case KeyName::kDigit1:
    case KeyName::kDigit2:
    case KeyName::kDigit3:
    case KeyName::kDigit4:
    case KeyName::kDigit5:
    case KeyName::kDigit6:
    case KeyName::kDigit7:
    case KeyName::kDigit8:
    case KeyName::kDigit9:
      place_ =
          static_cast<char>('1' + (static_cast<int>(name) - static_cast<int>(KeyName::kDigit1)));
      break;
    case KeyName::kDigit0:
      place_ = '0';
      break;
    case KeyName::kOther:
      break;
  }
  return KeyPress{};
}

std::vector<std::string> KeyTranslator::Text(const std::string& utf8) {
  const char echo = std::exchange(echo_, '\0');
  const char place = std::exchange(place_, '\0');
  if (echo != '\0' && utf8.size() == 1 && utf8[0] == echo) return {};
  std::vector<std::string> keys;
  std::size_t pos = 0;
  while (pos < utf8.size())
    keys.push_back(KeyForCharacter(NextUtf8(utf8, pos)));
  // DEPARTURE: a main-row digit key whose one character is no digit types the digit of its
  // place, so that the game plays on any keyboard layout. Several
  // characters at once are an input method's: they stay what they are.
  const bool digit =
      keys.size() == 1 && keys[0].size() == 1 && keys[0][0] >= '0' && keys[0][0] <= '9';
  if (place != '\0' && keys.size() == 1 && !digit) keys[0] = std::string(1, place);
  return keys;
}

bool KeyBuffer::Push(std::string key) {
  if (keys_.size() >= kCapacity) {
    ++dropped_;
    return false;
  }
  keys_.push_back(std::move(key));
  return true;
}

bool KeyBuffer::Pop(std::string& key) {
  if (keys_.empty()) return false;
  key = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

}  // namespace screen
