// What keeping the game costs as the game grows: games of 100, 1,000, 10,000 and 40,000 moves
// (five disks a set, the smallest white disk moved onto the smallest blue one and back), each
// kept in a journal file by the desktop's store in a folder of its own, then
//   - the start that brings it back, beside a start with nothing kept (the median of 5);
//   - 4,000 more keys, one prompt each: the bytes the journal grew by per prompt, and the
//     processor time per key of the whole process (every thread, the writer's too), the least
//     of five rounds (at some 2 us a key, fewer keys and rounds left it to the machine's noise).
// Each figure must stay flat as the game grows (within 1.2x from the shortest game to the
// longest), and the start with the longest game kept at most 50 ms longer than a fresh one.
//
//   keep_bench [FOLDER]   (the files go in FOLDER, by default a new folder under $TMPDIR, or
//                          else /dev/shm where it can be written, or else /tmp)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/state.h"
#include "screen/system.h"
#include "screen/testing/testing.h"
#include "screen/units/keeper.h"

namespace {

const screen::KeepSettings kKeep{kRules, false};
constexpr int kSizes[] = {100, 1000, 10000, 40000};
constexpr int kMoreKeys = 4000;
constexpr int kRounds = 5;
constexpr int kStarts = 5;

// A store in memory, to make the long games quickly.
class MemoryStore final : public screen::JournalStore {
 public:
  bool Load(std::string&) override { return false; }
  void Replace(const std::string& file) override { file_ = file; }
  void Append(const std::string& bytes) override { file_ += bytes; }
  void Forget() override { file_.clear(); }
  std::string SetAside() override { return std::string(); }
  std::string file_;
};

void Start(screen::testing::Session& s, screen::JournalStore& store) {
  s.Start([&s, &store] { screen::RunKept(s.backend(), $BAS_MAIN, "keep_bench", store, kKeep); });
}

// moves moves back and forth, two a round.
std::string Moves(int moves) {
  std::string keys;
  for (int i = 0; i < moves / 2; ++i)
    keys += "1221";
  return keys;
}

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

off_t FileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// The median time of kStarts starts on the folder, to the first prompt; false when the game did
// not come back with the moves.
double StartSeconds(const std::string& folder, int moves, bool& came_back) {
  std::vector<double> times;
  came_back = true;
  for (int i = 0; i < kStarts; ++i) {
    const auto begun = std::chrono::steady_clock::now();
    const std::unique_ptr<screen::JournalStore> kept =
        screen::OpenJournalStore(folder, "keep_bench");
    screen::testing::Session s;
    Start(s, *kept);
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
    came_back = came_back && s.waiting() && N(IDS) == moves;
  }
  std::sort(times.begin(), times.end());
  return times[kStarts / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  bool made = false;  // whether the folder is this run's own, removed at the end
  if (argc > 1) {
    root = argv[1];
  } else {
    // On a memory file system where there is one: the figures are the program's, not those of
    // a disk that other work shares (whose flushes swing a key's time by half).
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && *tmp != '\0'  ? std::string(tmp)
                             : access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                             : std::string("/tmp");
    std::string pattern = base + "/keep_bench.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("keep_bench: mkdtemp");
      return 1;
    }
    root = pattern;
    made = true;
  }
  bool fresh_ok = false;
  const double fresh = StartSeconds(root + "/fresh", 0, fresh_ok);

  struct Row {
    int moves;
    std::size_t journal;
    double per_prompt, per_key, start;
    bool came_back;
  };
  std::vector<Row> rows;
  for (const int moves : kSizes) {
    MemoryStore made;
    {
      screen::testing::Session s;
      Start(s, made);
      s.Type("5");
      s.Type(Moves(moves));
    }
    const std::string folder = root + "/" + std::to_string(moves);
    mkdir(folder.c_str(), 0700);
    const std::string journal = folder + "/journal";
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << made.file_;
    Row row{moves, made.file_.size(), 0, 0, 0, false};
    row.start = StartSeconds(folder, moves, row.came_back);
    // The least of the rounds: the machine's other work only ever adds to a round.
    for (int round = 0; round < kRounds; ++round) {
      const off_t before = FileSize(journal);
      double cpu = 0;
      {
        const std::unique_ptr<screen::JournalStore> kept =
            screen::OpenJournalStore(folder, "keep_bench");
        screen::testing::Session s;
        Start(s, *kept);
        cpu = ProcessSeconds();
        s.Type(Moves(kMoreKeys / 2));
      }  // the store waits for its last writing
      const double per_key = (ProcessSeconds() - cpu) / kMoreKeys;
      row.per_key = round == 0 ? per_key : std::min(row.per_key, per_key);
      row.per_prompt = static_cast<double>(FileSize(journal) - before) / kMoreKeys;
    }
    rows.push_back(row);
    std::fprintf(stderr, "%d moves measured\n", moves);
  }

  std::printf(
      "| moves kept | journal | bytes written per prompt | CPU per key (all threads) |"
      " start with it kept | more than a fresh start |\n|---:|---:|---:|---:|---:|---:|\n");
  for (const Row& row : rows) {
    std::printf("| %d | %zu B | %.1f B | %.1f us | %.2f ms%s | %+.2f ms |\n", row.moves,
                row.journal, row.per_prompt, row.per_key * 1e6, row.start * 1e3,
                row.came_back ? "" : " (NOT BACK)", (row.start - fresh) * 1e3);
  }
  std::printf("| fresh start | | | | %.2f ms%s | |\n", fresh * 1e3,
              fresh_ok ? "" : " (NOT AT A PROMPT)");
  const auto ratio = [&](double Row::*figure) {
    double low = rows.front().*figure, high = low;
    for (const Row& row : rows) {
      low = std::min(low, row.*figure);
      high = std::max(high, row.*figure);
    }
    return low > 0 ? high / low : 0;
  };
  const double bytes_ratio = ratio(&Row::per_prompt), cpu_ratio = ratio(&Row::per_key);
  const double added = rows.back().start - fresh;
  bool back = fresh_ok;
  for (const Row& row : rows)
    back = back && row.came_back;
  std::printf("\nbytes per prompt, longest to shortest game: %.2fx (target: within 1.2x) %s\n",
              bytes_ratio, bytes_ratio <= 1.2 ? "ok" : "MISSES target");
  std::printf("CPU per key, highest to lowest: %.2fx (target: within 1.2x) %s\n", cpu_ratio,
              cpu_ratio <= 1.2 ? "ok" : "MISSES target");
  std::printf("start with %d moves kept: %+.1f ms on a fresh start (target: at most +50 ms) %s\n",
              rows.back().moves, added * 1e3, added <= 50e-3 ? "ok" : "MISSES target");
  if (!back) std::printf("A game did not come back: the figures are not to be trusted.\n");
  if (made) std::filesystem::remove_all(root);
  return back ? 0 : 1;
}
