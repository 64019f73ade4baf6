// The desktop's store of the kept game: the file "journal" in a folder of its own (the state
// folder), locked by the one program that keeps its game there. A prompt's chunk is added at the
// end of the journal and flushed to the disk; a journal begun afresh is written as a new file,
// flushed and renamed over the old one. The writing is done by one thread, started at the first
// prompt and living as long as the store: no key waits for the disk, except that a prompt waits
// until the one before it is on the disk, so that a kill loses at most the prompt being written.
//
// Nothing it did not make is ever written over or through: the folder is used only when it is
// the player's own and no one else may write in it; every file is named relative to the folder,
// opened without following a symbolic link, new ones created exclusively; only a regular file
// is read, and its opening never blocks (a FIFO or a device is refused at once). A journal it
// cannot read is left as it is, and nothing more is kept; one it can read but not write after
// (a read-only or full disk) comes back, and what follows is not kept. The last few journals set
// aside are kept, the oldest removed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen/units/keeper.h"

namespace screen {

class FileJournalStore final : public JournalStore {
 public:
  // How many journals set aside are kept at most.
  static constexpr std::size_t kAsideKept = 5;

  // The folder, made when missing; an empty one keeps nothing. Says once on stderr, after
  // "who: ", when the game cannot be kept.
  FileJournalStore(std::string folder, const char* who);
  // Waits until all that was given is on the disk, however long that takes, saying so in one
  // line on stderr when it takes over a second.
  ~FileJournalStore() override;
  FileJournalStore(const FileJournalStore&) = delete;
  FileJournalStore& operator=(const FileJournalStore&) = delete;

  // Whether what it is given is written: the folder is there, the player's own, and no other
  // program keeps its game in it, and nothing failed.
  bool keeping() const override;

  bool Load(std::string& file) override;
  void Replace(const std::string& file) override;
  void Append(const std::string& bytes) override;
  void Forget() override;
  std::string SetAside() override;

  // Waits until what was given has been written.
  void Flush();

 private:
  // One writing: a whole journal (or none) in place of the one kept, then bytes added at its end.
  struct Work {
    std::optional<std::optional<std::string>> whole;
    std::string added;
    bool empty() const { return !whole && added.empty(); }
  };

  void Cannot(const std::string& why);
  void Give(Work work);
  void Write();
  bool Do(const Work& work, std::string& failure);
  bool Store(const std::string& file);
  bool Add(const std::string& bytes);
  std::vector<std::string> Asides() const;
  void DropOldAsides();

  std::string folder_;
  const char* who_;
  int dir_ = -1;   // the folder, opened once: every file is named relative to it
  int lock_ = -1;  // held while this program keeps its game in the folder
  bool said_ = false;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Work next_;            // what waits to be written
  bool busy_ = false;    // whether the writer is writing
  bool failed_ = false;  // a writing failed: nothing more is written
  bool stop_ = false;    // the store is going: the writer ends once all is written
  std::string failure_;  // why, for the program's thread to say
  std::thread writer_;   // started at the first writing
};

// Waits until no journal of this process is being written or waits to be (the end watch, before
// it ends the process), however long that takes, saying so in one line on stderr when it takes
// over a second.
void WaitForKeptWriting();

}  // namespace screen
