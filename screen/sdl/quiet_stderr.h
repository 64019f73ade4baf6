// A guard that silences what libraries under the platform layer print on stderr themselves.
#pragma once

namespace screen {

// Some libraries under the platform layer (display back ends) tell their troubles on stderr
// themselves, many lines at a time. While one of these is held, that goes nowhere; the program
// tells the outcome itself, in one line. It points descriptor 2 elsewhere for the whole
// process, so it is held on the main thread alone, while no other thread runs (the window's
// opening); the sound's thread quiets its libraries in their own ways.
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
