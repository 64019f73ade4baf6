// The store of the kept game on Windows, with the promises of the POSIX one: the file "journal"
// in a folder of its own, locked by the one program that keeps its game there (its lock file
// says which process), replaced as a new file written through to the disk and moved over the
// old one, or added to at its end and flushed, on a thread of its own so that no key waits for
// the disk. Paths are UTF-8 in the program, UTF-16 to Windows, so any folder name serves.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "screen/units/keeper.h"

namespace screen {

class KeptFile final : public JournalStore {
 public:
  // The folder, made when missing; an empty one keeps nothing. Says once on stderr, after
  // "who: ", when the game cannot be kept.
  KeptFile(std::string folder, const char* who);
  // Waits a moment at most for the last writing to end.
  ~KeptFile() override;
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Whether the game can be kept: the folder is there and no other program keeps its game in it.
  bool keeping() const override { return lock_ != INVALID_HANDLE_VALUE; }

  bool Load(std::string& file) override;
  void Replace(const std::string& file) override;
  void Append(const std::string& bytes) override;
  void Forget() override;
  std::string SetAside() override;

  // Waits until what was given to be written has been written (or a moment has passed).
  void Flush();

 private:
  // What the writer's thread shares with the program's: kept alive by both, so that a thread
  // left writing to a disk that hangs outlives the store safely.
  struct Writing {
    std::wstring path;
    std::mutex mutex;
    std::condition_variable changed;
    // What to write next: a whole journal (or nullopt for none) in place of the one kept, and
    // bytes to add at the end of it.
    std::optional<std::optional<std::string>> whole;
    std::string added;
    bool due = false;      // whether something waits to be written
    bool running = false;  // whether the writer's thread runs: only while there is writing
    std::string failure;   // why the last writing failed, for the program's thread to say
  };

  void Cannot(const std::string& why);
  void Give(std::optional<std::optional<std::string>> whole, const std::string& added);
  static void Write(std::shared_ptr<Writing> writing);
  static bool Store(const Writing& writing, const std::string& file);
  static bool Add(const Writing& writing, const std::string& bytes);

  std::string folder_;
  std::string path_;
  const char* who_;
  HANDLE lock_ = INVALID_HANDLE_VALUE;
  bool said_ = false;
  std::shared_ptr<Writing> writing_;
  std::thread writer_;
};

}  // namespace screen
