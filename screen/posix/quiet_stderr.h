// A guard that silences what libraries under the platform layer print on stderr themselves.
#pragma once

#include <cstddef>
#include <string>

namespace screen {

// Some libraries under the platform layer (display back ends) tell their troubles on stderr
// themselves, many lines at a time. While one of these is held, that goes nowhere; the program
// tells the outcome itself, in one line. It points descriptor 2 elsewhere for the whole
// process, so it is held on the main thread alone, while no other thread runs (the window's
// opening: the end watch, which may interrupt it then, writes through SayOnStderrInSignal); the
// sound's thread quiets its libraries in their own ways.
class QuietStderr {
 public:
  QuietStderr() : QuietStderr(-1) {}
  // What is printed goes into this descriptor instead (-1: nowhere).
  explicit QuietStderr(int into);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Writes the text where stderr really goes, even while a QuietStderr is held; from any thread.
// Allocates nothing.
void SayOnStderr(const std::string& text);
// The same from a signal handler that interrupted the thread holding the QuietStderr, or any
// thread while no other runs: it takes no lock and allocates nothing.
void SayOnStderrInSignal(const char* text, std::size_t size);

}  // namespace screen
