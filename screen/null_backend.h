// The backend in place while no window and no test session is: no key ever comes, so a program
// that waits for one ends, as when a test session's keys run out, instead of waiting for ever.
#pragma once

#include <string>

#include "screen/backend.h"

namespace screen {

class NullBackend final : public Backend {
 public:
  // Nothing to show and nothing to pace.
  void Service() override;
  // Ends the program: no key will come.
  std::string ReadKey() override;
  // Nothing; after a long run of idle polls (IdlePolls), ends the program.
  std::string PollKey() override;
  void Beep() override {}

 private:
  IdlePolls idle_;
};

}  // namespace screen
