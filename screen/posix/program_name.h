// The program's name, for the window's one-line messages on stderr: "NAME: what happened".
#pragma once

namespace screen {

// The name the program was started by.
const char* ProgramName();

}  // namespace screen
