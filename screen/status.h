// What the program says beside its picture: a line the window shows in its title after the
// program's name, and the page in its own. The program hands it to the runtime at its start; the
// runtime asks it at every read, by the prompt the read waits at.
#pragma once

#include <string>

namespace screen {

// The line for a read waiting with the text position here, or the empty text for none.
using Status = std::string (*)(int column, int row);

}  // namespace screen
