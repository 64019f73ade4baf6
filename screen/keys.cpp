/*
 * Turns typed text into one-character UTF-8 keys and queues them first in, first out; Push refuses
 * a key while 256 wait.
 */
#include "screen/keys.h"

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
  // NextUtf8 moves pos on by at least one byte, even at a malformed one, which gives U+FFFD, so
  // the loop ends.
  while (pos < utf8.size())
    keys.push_back(KeyForCharacter(NextUtf8(utf8, pos)));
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
