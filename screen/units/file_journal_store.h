// The desktop's store of the kept game, as a policy free of any platform: the file "journal" in a
// folder of its own (the state folder), locked by the one program that keeps its game there.
//
// A prompt's chunk is added at the end of the journal, which stays open, by the program's thread
// itself, in one writing into the system before the program reads its next key: a kill of the
// process loses none of it. Nothing waits for the disk: the flush is the writer's, one thread
// started at the first prompt and living as long as the store, woken only when bytes come that
// no flush has taken, and flushing them kFlushAfter later, one flush at a time, so that a power
// cut loses at most the last half second or so. A journal begun afresh (or none) is the writer's
// too: written as a new file, flushed and renamed over the old one; a chunk given while that
// is being written waits behind it, in order, in memory (at most a journal's bound,
// kMaxJournalBytes: a kill then loses the prompts since the whole journal was given, however
// slow the disk). Every end (the store going, WaitForKeptWriting) waits until everything is on
// the disk, flushing at once, and says so in one line after a second.
//
// A system's folder gives the files (JournalFiles): the folder and its checks, and each writing
// as one step. Nothing it did not make is ever written over or through: the folder is used only
// when it is the player's own and no one else may write in it; every file is named relative to
// the folder, opened without following a link, new ones created exclusively; only a regular file
// is read, and its opening never blocks. A journal it cannot read is left as it is, and nothing
// more is kept; one it can read but not write after (a read-only or full disk) comes back, and
// what follows is not kept. The last few journals set aside are kept, the oldest removed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen/units/keeper.h"

namespace screen {

// The files of the kept game's folder, as a system gives them: each call one step on the disk,
// every file named relative to the folder and never reached through a link. The store calls
// Store, Add, Flush and Remove from its writer's thread, the rest from the program's.
class JournalFiles {
 public:
  virtual ~JournalFiles() = default;

  // What the folder's opening found.
  struct Opening {
    bool readable = false;  // the folder is there and may be read: its journal may come back
    bool locked = false;    // this program holds the folder's lock: it may write there
    std::string why;        // why it cannot keep the game, for the player; empty when it can
  };
  const Opening& opening() const { return opening_; }

  // The path of the folder's file of this name; and the same quoted, as the player is told of it.
  virtual std::string Path(const std::string& name) const = 0;
  virtual std::string Shown(const std::string& name) const = 0;

  enum class Found { kNone, kRead, kRefused };
  // Reads the journal, at most a little past kMaxJournalBytes: kNone where there is none,
  // kRefused (with why) where it is not read (unreadable, a link, no regular file).
  virtual Found Read(std::string& file, std::string& why) = 0;
  // The journal written whole as a new file, flushed to the disk and renamed over the old one,
  // the rename flushed too; then kept open for adding.
  virtual bool Store(const std::string& file) = 0;
  // Bytes added at the end of the journal, opened for adding the first time, in one writing to
  // the system (not flushed).
  virtual bool Add(const std::string& bytes) = 0;
  // What was added flushed to the disk.
  virtual bool Flush() = 0;
  // The journal removed, where there is one.
  virtual bool Remove() = 0;

  // The names of the folder's files that begin with this.
  virtual std::vector<std::string> Named(const std::string& beginning) const = 0;
  enum class Moved { kMoved, kTaken, kFailed };
  // The journal under this new name, never over a file that has it (kTaken).
  virtual Moved MoveAside(const std::string& name) = 0;
  // The folder's file of this name removed.
  virtual void RemoveFile(const std::string& name) = 0;

  // Why the last step on this thread failed, for the player.
  virtual std::string Reason() const = 0;
  // The local time of this moment.
  virtual std::tm LocalTime(std::time_t at) const = 0;
  // The writer's thread started, running `write`: it takes none of the signals that end the
  // program, and is named, so that a look at the process tells it from the sound and the window.
  virtual std::thread StartWriter(std::function<void()> write) = 0;
  // Writes the text where stderr really goes, from any thread.
  virtual void Say(const std::string& text) const = 0;

 protected:
  Opening opening_;  // set by the system's files as they open the folder
};

// The files of the kept game in this folder (made when missing, for the player alone; an empty
// name keeps nothing). Given by the system's folder.
std::unique_ptr<JournalFiles> OpenJournalFiles(const std::string& folder);

class FileJournalStore final : public JournalStore {
 public:
  // How many journals set aside are kept at most.
  static constexpr std::size_t kAsideKept = 5;
  // How long after the first bytes that no flush has taken the flush begins: a power cut loses at
  // most the play of this last half second and of the flush under way (a kill loses nothing of
  // what was added).
  static constexpr std::chrono::milliseconds kFlushAfter{500};

  // Says once on stderr, after "who: ", when the game cannot be kept.
  FileJournalStore(std::unique_ptr<JournalFiles> files, const char* who);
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

  // Waits until what was given is on the disk.
  void Flush();
  // The same, saying once in the process, in one line on stderr, that it waits, where it still
  // waits at say_at.
  void WaitWritten(std::optional<std::chrono::steady_clock::time_point> say_at);

 private:
  // One writing: a whole journal (or none) in place of the one kept, then bytes added at its end.
  struct Work {
    std::optional<std::optional<std::string>> whole;
    std::string added;
    bool empty() const { return !whole && added.empty(); }
  };

  void Cannot(const std::string& why);
  bool Written() const;  // under mutex_: nothing waits, is being written or is not flushed
  bool Open(std::unique_lock<std::mutex>& lock);
  bool Added();
  void Fail(const std::string& failure);
  void StartWriter();
  void Give(std::optional<std::string> whole);
  void Write();
  std::vector<std::string> Asides() const;
  void DropOldAsides();

  const std::unique_ptr<JournalFiles> files_;
  const char* who_;
  bool said_ = false;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Work next_;               // what waits for the writer
  bool busy_ = false;       // the writer is writing what waited
  bool adding_ = false;     // the program's thread is adding its chunk
  bool unflushed_ = false;  // bytes went into the system that no flush begun has taken
  std::chrono::steady_clock::time_point unflushed_since_;  // when the first of them did
  bool flushing_ = false;                                  // the writer is flushing
  int hurry_ = 0;        // ends waiting for the disk: the flush comes at once
  bool failed_ = false;  // a writing failed, or the journal was not read: nothing more is written
  bool stop_ = false;    // the store is going: the writer ends
  std::string failure_;  // why, for the program's thread to say
  std::thread writer_;   // started at the first writing
};

// Waits until no journal of this process is being written or waits to be (the end watch, before
// it ends the process), however long that takes, saying so in one line on stderr when it takes
// over a second.
void WaitForKeptWriting();

}  // namespace screen
