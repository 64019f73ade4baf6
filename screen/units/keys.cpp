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

const KeyRow* KeyRowAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kKeyTable)) return nullptr;
  return &kKeyTable[index];
}

KeyPress KeyTranslator::Press(KeyName name, bool repeat) {
  const KeyRow& row = RowOf(name);
  pressed_ = &row;
  switch (row.use) {
    case KeyUse::kActs:
      pressed_ = nullptr;
      return KeyPress{"", repeat ? WindowAction::kNone : row.action};
    case KeyUse::kTypes:
    case KeyUse::kHint:
      return KeyPress{row.text};
    case KeyUse::kByPlace:  // its text decides
    case KeyUse::kNothing:
      break;
  }
  return KeyPress{};
}

std::vector<std::string> KeyTranslator::Text(const std::string& utf8) {
  const KeyRow* pressed = std::exchange(pressed_, nullptr);
  const KeyUse use = pressed != nullptr ? pressed->use : KeyUse::kNothing;
  if (use == KeyUse::kTypes && utf8 == pressed->text) return {};  // the press's echo
  std::vector<std::string> keys;
  std::size_t pos = 0;
  while (pos < utf8.size())
    keys.push_back(KeyForCharacter(NextUtf8(utf8, pos)));
  // A main-row digit key whose one character is no digit types the digit of its place.
  // Several characters at once are an input method's: they stay what they are.
  const bool digit =
      keys.size() == 1 && keys[0].size() == 1 && keys[0][0] >= '0' && keys[0][0] <= '9';
  if (use == KeyUse::kByPlace && keys.size() == 1 && !digit) keys[0] = pressed->text;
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
