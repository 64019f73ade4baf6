// What the runtime says of its own state beside the picture, never on it: the window's title and
// the page's status line.
#pragma once

#include <string>

namespace screen {

struct RuntimeStatus {
  std::string program;    // what the program says there (its status line), or empty
  bool not_kept = false;  // this window's game will not come back (another window keeps its own)
};

// The state in words (the runtime's own Japanese with English beside it, the program's line as
// it gives it), its parts between " · "; empty when there is nothing to say.
std::string StatusText(const RuntimeStatus& status);

// The window's title: the program's name, then the state where there is one.
std::string WindowTitle(const std::string& name, const RuntimeStatus& status);

}  // namespace screen
