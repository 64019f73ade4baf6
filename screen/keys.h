// Keys as the program sees them: each the text of one character, waiting in typing order.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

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

}  // namespace screen
