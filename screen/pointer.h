// Where a press of the pointer (a mouse, a pen, a finger) types a key: the table the program
// hands to the runtime at its start. The runtime reads keys only; a press is one more way to type
// one, and the program decides what the key does.
#pragma once

#include <string>
#include <vector>

namespace screen {

// A box of the 640 by 400 picture, both corners included, where a press types `key`.
struct PointerArea {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  std::string key;
  // A press here may start a drag: released on an area that ends one, with another key, it
  // types that area's key as well (a disk lifted here and put there).
  bool starts_drag = false;
  bool ends_drag = false;
  bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The areas of one prompt. The program is at this prompt while it waits for a key with the text
// position here: where the answer goes.
struct PointerPrompt {
  int column = 0, row = 0;
  std::vector<PointerArea> areas;
};

struct PointerMap {
  std::vector<PointerPrompt> prompts;
  // What a press anywhere types while the program polls for keys instead of waiting for one;
  // nothing when empty.
  std::string poll_key;
  bool empty() const { return prompts.empty() && poll_key.empty(); }
};

}  // namespace screen
