// libFuzzer over the keys typed into the whole program: each input's bytes are keys (see
// KeysFromBytes), given to the program on the test backend with every prompt checked as in the
// soak. A broken check aborts with what broke and the keys of the run that broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/soak/driver.h"
#include "tests/soak/soak.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Replays cost three pauses of 3,000,001 counts a step: only short logs are replayed here.
  soak::Driver driver(2);
  const std::string why = driver.Type(soak::KeysFromBytes(data, size));
  if (!why.empty()) {
    std::fprintf(stderr, "check failed: %s\nkeys of the run: %s\n", why.c_str(),
                 soak::Quoted(driver.script()).c_str());
    std::abort();
  }
  return 0;
}
