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
  return (next_.empty() && !busy_) || failed_;
}

void FileJournalStore::WaitWritten(std::chrono::steady_clock::time_point say_at) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_until(lock, say_at, [this] { return Written(); }) &&
      !g_said_waiting.exchange(true)) {
    files_->Say(std::string(who_) + ": waiting for the disk to keep the game\n");
  }
  changed_.wait(lock, [this] { return Written(); });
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
  Work work;
  work.whole = std::optional<std::string>(file);
  Give(std::move(work));
}

void FileJournalStore::Append(const std::string& bytes) {
  Work work;
  work.added = bytes;
  Give(std::move(work));
}

void FileJournalStore::Forget() {
  Work work;
  work.whole = std::optional<std::string>();
  Give(std::move(work));
}

void FileJournalStore::Give(Work work) {
  std::string failure;
  {
    std::unique_lock lock(mutex_);
    if (!files_->opening().locked || failed_) return;
    // What was given before must be on the disk first: a kill loses at most this prompt.
    changed_.wait(lock, [this] { return Written(); });
    if (failed_) {
      failure = std::exchange(failure_, std::string());
    } else {
      next_ = std::move(work);
      if (!writer_.joinable()) {
        writer_ = files_->StartWriter([this] { Write(); });
      }
    }
  }
  changed_.notify_all();
  if (!failure.empty()) Cannot(failure);
}

void FileJournalStore::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return Written(); });
  if (!failure_.empty()) {
    const std::string failure = std::exchange(failure_, std::string());
    lock.unlock();
    Cannot(failure);
  }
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

// The writer's thread: writes what is given, one writing at a time, until the store goes.
void FileJournalStore::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !next_.empty() || stop_; });
    if (next_.empty()) return;
    const Work work = std::exchange(next_, Work{});
    busy_ = true;
    lock.unlock();
    std::string failure;
    const bool done = Do(work, failure);
    lock.lock();
    busy_ = false;
    if (!done) {
      failed_ = true;
      failure_ = failure;
    }
    changed_.notify_all();
  }
}

bool FileJournalStore::Do(const Work& work, std::string& failure) {
  bool done = true;
  if (work.whole) done = *work.whole ? files_->Store(**work.whole) : files_->Remove();
  if (done && !work.added.empty()) done = files_->Add(work.added) && files_->Flush();
  if (!done) failure = files_->Shown(kJournal) + ": " + files_->Reason();
  return done;
}

void WaitForKeptWriting() {
  const auto say_at = std::chrono::steady_clock::now() + kSayWaiting;
  std::lock_guard lock(g_stores_mutex);
  for (FileJournalStore* store : g_stores)
    store->WaitWritten(say_at);
}

}  // namespace screen
