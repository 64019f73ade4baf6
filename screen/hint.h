// The program's hint: what the hint key types. The program hands it to the runtime at its start;
// the runtime reads keys only, and a hint is one more way to type one.
#pragma once

#include <string>

namespace screen {

// The key the program would type for the player at the prompt whose answer stands at this text
// position (where the read waits), or the empty text where it has none.
using Hint = std::string (*)(int column, int row);

}  // namespace screen
