// libFuzzer over the journal the program reads at its start: each input is a journal file (or,
// when its first byte is even, the events of one, given a right header and chunks with right
// checksums so that the fuzzer reaches the events: a byte 0xFF ends a chunk), read and played
// back into the whole program on the test backend. Whatever the bytes, the program comes back
// at a prompt or begins anew at the title; never a crash, a hang or a leak. What it keeps from
// there must be read back whole.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "screen/testing/testing.h"
#include "screen/units/journal.h"
#include "screen/units/keeper.h"

namespace {

class Store final : public screen::JournalStore {
 public:
  explicit Store(std::string file) : file_(std::move(file)) {}
  bool Load(std::string& file) override {
    file = file_;
    return true;
  }
  void Replace(const std::string& file) override { file_ = file; }
  void Append(const std::string& bytes) override { file_ += bytes; }
  void Forget() override { file_.clear(); }
  std::string SetAside() override {
    file_.clear();
    return "aside";
  }

  std::string file_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    std::vector<std::string> chunks(1);
    for (const char c : bytes) {
      if (c == '\xFF') {
        chunks.emplace_back();
      } else {
        chunks.back() += c;
      }
    }
    std::erase(chunks, std::string());
    bytes = screen::JournalFile(kRules, chunks);
  }
  screen::ReadJournal(bytes, kRules);
  Store store(bytes);
  // The one line each bad journal gets would flood the fuzzer's own report: it goes to
  // /dev/null unless FUZZ_VERBOSE is set (as to look at one input that failed).
  static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
  static const int quiet = open("/dev/null", O_WRONLY);
  const int saved = verbose ? -1 : dup(2);
  if (saved >= 0) dup2(quiet, 2);
  {
    screen::testing::Session s;
    s.Start([&s, &store] { screen::RunKept(s.backend(), $BAS_MAIN, nullptr, store, {kRules}); });
    if (s.state() != screen::testing::State::kWaiting &&
        s.state() != screen::testing::State::kEnded) {
      std::abort();  // neither back at a prompt nor ended: it hangs or returned
    }
    // A move, then what was kept must read back as sound, and as written.
    s.Type("1");
    if (!store.file_.empty()) {
      const screen::JournalRead kept = screen::ReadJournal(store.file_, kRules);
      if (kept.verdict != screen::JournalRead::kGood || !kept.as_written) std::abort();
    }
  }
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  return 0;
}
