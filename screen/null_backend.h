// The backend in place while no window and no test session is: no key ever comes, so a program
// that waits for one ends, as when a test session's keys run out, instead of waiting for ever.
#pragma once

#include <cstdint>
#include <string>

#include "screen/backend.h"

namespace screen {

class NullBackend final : public Backend {
 public:
  // Empty polls in a row, each within kTightPoll statements of the last, that make a program
  // waiting for a key rather than one that looks for a key between other work.
  static constexpr int kIdlePolls = 100000;
  static constexpr std::uint64_t kTightPoll = 1000;

  // Nothing to show and nothing to pace.
  void Service() override;
  // Ends the program: no key will come.
  std::string ReadKey() override;
  // Nothing; after a long run of polls with nothing else between them, ends the program.
  std::string PollKey() override;
  void Beep() override {}

 private:
  int empty_polls_ = 0;
  std::uint64_t last_poll_ = 0;
};

}  // namespace screen
