// The hint key as one more way to type the program's keys. A press waits among the keys, in the
// order it came, as an entry of its own, and becomes a key only when a read takes it: the key the
// program's hint gives for the prompt the program then waits at. Where the hint has none, where
// the program polls instead of waiting, or without a hint, it types nothing. The program's
// routines then take the key as typed: its screens, beeps, log and journal are a typed key's.
#pragma once

#include <string>

#include "screen/hint.h"
#include "screen/model.h"
#include "screen/units/keys.h"
#include "screen/units/pointing.h"

namespace screen {

inline bool IsHintEntry(const std::string& text) {
  return text == kHintEntry;
}

// What the hint key gives a read of this kind: the model's text position tells the prompt.
inline std::string HintKey(Hint hint, Reading reading, const Model& model) {
  if (hint == nullptr || reading != Reading::kWait) return {};
  return hint(model.column(), model.row());
}

}  // namespace screen
