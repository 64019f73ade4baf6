#include "screen/units/file_journal_store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace screen {
namespace {

constexpr char kJournal[] = "journal";
constexpr char kAside[] = "journal.bad-";

// How long an end waits for the disk before it says that it waits.
constexpr auto kSayWaiting = std::chrono::seconds(1);

// Every store of the process, for an end that waits for them all.
std::mutex g_stores_mutex;
std::vector<FileJournalStore*> g_stores;
std::atomic<bool> g_said_waiting{false};

}  // namespace

FileJournalStore::FileJournalStore(std::unique_ptr<JournalFiles> files, const char* who)
    : files_(std::move(files)), who_(who) {
  if (!files_->opening().why.empty()) Cannot(files_->opening().why);
  std::lock_guard lock(g_stores_mutex);
  g_stores.push_back(this);
}

FileJournalStore::~FileJournalStore() {
  WaitWritten(std::chrono::steady_clock::now() + kSayWaiting);
  {
    std::lock_guard lock(g_stores_mutex);
    g_stores.erase(std::find(g_stores.begin(), g_stores.end(), this));
  }
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
}

bool FileJournalStore::Written() const {
  return (next_.empty() && !busy_ && !adding_ && !unflushed_ && !flushing_) || failed_;
}

void FileJournalStore::WaitWritten(std::optional<std::chrono::steady_clock::time_point> say_at) {
  std::unique_lock lock(mutex_);
  if (Written()) return;
  ++hurry_;  // what was added is flushed at once
  changed_.notify_all();
  if (say_at && !changed_.wait_until(lock, *say_at, [this] { return Written(); }) &&
      !g_said_waiting.exchange(true)) {
    files_->Say(std::string(who_) + ": waiting for the disk to keep the game\n");
  }
  changed_.wait(lock, [this] { return Written(); });
  --hurry_;
}

bool FileJournalStore::keeping() const {
  std::lock_guard lock(mutex_);
  return files_->opening().locked && !failed_;
}

void FileJournalStore::Cannot(const std::string& why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr,
               "%s: the game cannot be kept (%s); it plays on, but what follows will not "
               "come back\n",
               who_, why.c_str());
  std::fflush(stderr);
}

bool FileJournalStore::Load(std::string& file) {
  if (!files_->opening().readable) return false;
  std::string why;
  switch (files_->Read(file, why)) {
    case JournalFiles::Found::kNone:
      return false;
    case JournalFiles::Found::kRead:
      return true;
    case JournalFiles::Found::kRefused:
      break;
  }
  // Unreadable, a link or no regular file: left as it is, and never written over.
  file.clear();
  Cannot(files_->Shown(kJournal) + " is not read: " + why);
  std::lock_guard lock(mutex_);
  failed_ = true;
  return false;
}

void FileJournalStore::Replace(const std::string& file) {
  Give(std::optional<std::string>(file));
}

void FileJournalStore::Forget() {
  Give(std::optional<std::string>());
}

// A whole journal (or none) waits for the writer, in place of all that waited: what comes after
// waits behind it.
void FileJournalStore::Give(std::optional<std::string> whole) {
  std::unique_lock lock(mutex_);
  if (!Open(lock)) return;
  next_.whole = std::move(whole);
  next_.added.clear();
  StartWriter();
  lock.unlock();
  changed_.notify_all();
}

// The program's thread adds the chunk itself, into the system at once, where nothing waits
// before it; else it waits behind, in order.
void FileJournalStore::Append(const std::string& bytes) {
  std::unique_lock lock(mutex_);
  if (!Open(lock)) return;
  if (!next_.empty() || busy_) {
    next_.added += bytes;
    return;
  }
  adding_ = true;
  lock.unlock();
  const bool done = files_->Add(bytes);
  const std::string failure =
      done ? std::string() : files_->Shown(kJournal) + ": " + files_->Reason();
  lock.lock();
  adding_ = false;
  if (!done) {
    failed_ = true;
    lock.unlock();
    changed_.notify_all();
    Cannot(failure);
    return;
  }
  // The writer is woken only where this begins what a flush must take.
  const bool wake = Added();
  StartWriter();
  lock.unlock();
  if (wake) changed_.notify_all();
}

// Under mutex_, which it may let go to say a failure: whether what is given is written.
bool FileJournalStore::Open(std::unique_lock<std::mutex>& lock) {
  if (!files_->opening().locked) return false;
  if (!failed_) return true;
  const std::string failure = std::exchange(failure_, std::string());
  if (!failure.empty()) {
    lock.unlock();
    Cannot(failure);
    lock.lock();
  }
  return false;
}

// Under mutex_: bytes went into the system, for the next flush. Gives whether they are the first
// since the last flush began.
bool FileJournalStore::Added() {
  if (unflushed_) return false;
  unflushed_ = true;
  unflushed_since_ = std::chrono::steady_clock::now();
  return !flushing_;
}

void FileJournalStore::StartWriter() {
  if (!writer_.joinable()) writer_ = files_->StartWriter([this] { Write(); });
}

void FileJournalStore::Flush() {
  WaitWritten(std::nullopt);
  std::unique_lock lock(mutex_);
  Open(lock);
}

std::string FileJournalStore::SetAside() {
  if (!files_->opening().readable) return std::string();
  Flush();
  {
    std::lock_guard lock(mutex_);
    if (!files_->opening().locked || failed_) return std::string();  // one it could not read
  }
  char stamp[32];
  const std::tm now = files_->LocalTime(std::time(nullptr));
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &now);
  // A new name sorts after every one before it, so that the oldest are the first.
  const std::vector<std::string> before = Asides();
  for (int n = 0; n < 100; ++n) {
    char suffix[8] = "";
    if (n > 0) std::snprintf(suffix, sizeof suffix, "-%02d", n);
    const std::string aside = std::string(kAside) + stamp + suffix;
    if (!before.empty() && aside <= before.back()) continue;
    const JournalFiles::Moved moved = files_->MoveAside(aside);
    if (moved == JournalFiles::Moved::kTaken) continue;
    if (moved == JournalFiles::Moved::kFailed) break;
    DropOldAsides();
    return files_->Path(aside);
  }
  return std::string();
}

// The journals set aside, by name: dated, they sort as they came.
std::vector<std::string> FileJournalStore::Asides() const {
  std::vector<std::string> asides = files_->Named(kAside);
  std::sort(asides.begin(), asides.end());
  return asides;
}

// The oldest journals set aside beyond the last kAsideKept are removed.
void FileJournalStore::DropOldAsides() {
  const std::vector<std::string> asides = Asides();
  for (std::size_t i = 0; i + kAsideKept < asides.size(); ++i)
    files_->RemoveFile(asides[i]);
}

// The writer's thread, until the store goes: writes what waits, one writing at a time, and
// flushes what was added, one flush at a time, kFlushAfter after the first bytes it takes (at
// once where an end waits).
void FileJournalStore::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!next_.empty() && !failed_) {
      const Work work = std::exchange(next_, Work{});
      busy_ = true;
      lock.unlock();
      bool done = true;
      if (work.whole) done = *work.whole ? files_->Store(**work.whole) : files_->Remove();
      if (done && !work.added.empty()) done = files_->Add(work.added);
      const std::string failure =
          done ? std::string() : files_->Shown(kJournal) + ": " + files_->Reason();
      lock.lock();
      busy_ = false;
      if (work.whole) unflushed_ = false;  // a whole journal is on the disk, or none is kept
      if (!done) Fail(failure);
      if (done && !work.added.empty()) Added();
      changed_.notify_all();
      continue;
    }
    if (unflushed_ && !failed_ &&
        (hurry_ > 0 || stop_ ||
         std::chrono::steady_clock::now() >= unflushed_since_ + kFlushAfter)) {
      unflushed_ = false;
      flushing_ = true;
      lock.unlock();
      const bool done = files_->Flush();
      const std::string failure =
          done ? std::string() : files_->Shown(kJournal) + ": " + files_->Reason();
      lock.lock();
      flushing_ = false;
      if (!done) Fail(failure);
      changed_.notify_all();
      continue;
    }
    if (stop_) return;
    if (unflushed_ && !failed_) {
      changed_.wait_until(lock, unflushed_since_ + kFlushAfter);
    } else {
      changed_.wait(lock);
    }
  }
}

// Under mutex_: a writing failed; nothing more is written, and the program's thread says why.
void FileJournalStore::Fail(const std::string& failure) {
  failed_ = true;
  failure_ = failure;
}

void WaitForKeptWriting() {
  const auto say_at = std::chrono::steady_clock::now() + kSayWaiting;
  std::lock_guard lock(g_stores_mutex);
  for (FileJournalStore* store : g_stores)
    store->WaitWritten(say_at);
}

}  // namespace screen
