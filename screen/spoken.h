// What the screen says, for a screen reader: lines the program makes from the screen model as it
// is drawn, handed to the runtime at its start. The runtime tells them where it can (the page's
// live region) whenever the program waits for the player.
#pragma once

#include <string>
#include <vector>

namespace screen {

class Model;

// One thing the screen says, under a name that stays while it stands in its place.
struct SpokenLine {
  std::string key;
  std::string text;
  bool operator==(const SpokenLine&) const = default;
};

// The lines the screen says, in reading order.
using Speech = std::vector<SpokenLine> (*)(const Model& model);

}  // namespace screen
