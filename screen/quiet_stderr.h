// Messages of the platform layer: the program's name for its one-line messages, and a guard that
// silences what libraries under it print on stderr themselves.
#pragma once

namespace screen {

// The name the program was started by, for "NAME: what happened" on stderr.
const char* ProgramName();

// Some libraries under the platform layer (audio and display back ends) tell their troubles on
// stderr themselves, many lines at a time. While one of these is held, that goes nowhere; the
// program tells the outcome itself, in one line.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace screen
