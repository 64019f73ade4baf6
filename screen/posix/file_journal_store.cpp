#include "screen/posix/file_journal_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "screen/quoted.h"
#include "screen/system.h"
#include "screen/units/journal.h"

namespace screen {
namespace {

constexpr char kJournal[] = "journal";
constexpr char kFresh[] = "journal.new";
constexpr char kLock[] = "lock";
constexpr char kAside[] = "journal.bad-";

// How long an end waits for the disk before it says that it waits.
constexpr auto kSayWaiting = std::chrono::seconds(1);

// The writings of every store of the process: whether any is being written or waits to be.
std::mutex g_pending_mutex;
std::condition_variable g_pending_changed;
int g_pending = 0;
std::atomic<bool> g_said_waiting{false};
const char* g_who = "karometteran";

void Pending(int change) {
  {
    std::lock_guard lock(g_pending_mutex);
    g_pending += change;
  }
  g_pending_changed.notify_all();
}

void SayWaiting(const char* who) {
  if (g_said_waiting.exchange(true)) return;
  SayOnStderr(std::string(who) + ": waiting for the disk to keep the game\n");
}

std::string Reason() {
  return std::strerror(errno);
}

// Makes the folder and the folders above it, for the player alone.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The lock file says which process holds it: one line, its number.
void SayWhoHolds(int fd) {
  const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
  if (ftruncate(fd, 0) == 0) static_cast<void>(pwrite(fd, pid.data(), pid.size(), 0) > 0);
}

}  // namespace

bool KeptElsewhere(const std::string& folder, long& pid) {
  pid = 0;
  if (folder.empty()) return false;
  const std::string lock = folder + "/" + kLock;
  const int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = false;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    held = errno == EWOULDBLOCK;
    char text[24] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (held && got > 0) {
      char* end = nullptr;
      const long number = std::strtol(text, &end, 10);
      if (end != text && number > 0) pid = number;
    }
  }
  close(fd);  // and with it a shared lock taken here
  return held;
}

FileJournalStore::FileJournalStore(std::string folder, const char* who)
    : folder_(std::move(folder)), who_(who) {
  g_who = who;
  if (folder_.empty()) {
    Cannot("no folder to keep it in: neither XDG_STATE_HOME nor HOME is set");
    return;
  }
  if (!MakeFolders(folder_)) {
    Cannot(Quoted(folder_) + ": " + Reason());
    return;
  }
  const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (dir < 0 || fstat(dir, &info) != 0) {
    Cannot(Quoted(folder_) + ": " + Reason());
    if (dir >= 0) close(dir);
    return;
  }
  // A folder of another's, or one another may write in, could hold what they planted.
  if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Cannot(Quoted(folder_) + " is not the player's own: " +
           (info.st_uid != geteuid() ? "another user owns it" : "others may write in it"));
    close(dir);
    return;
  }
  dir_ = dir;
  const int fd = openat(dir_, kLock, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A read-only disk: what was kept still comes back.
    Cannot(Quoted(folder_ + "/" + kLock) + ": " + Reason());
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    Cannot(errno == EWOULDBLOCK ? "another window of the game keeps its game in " + Quoted(folder_)
                                : Quoted(folder_ + "/" + kLock) + ": " + Reason());
    close(dir_);
    dir_ = -1;  // its game is the other window's: neither read nor written here
    return;
  }
  lock_ = fd;
  SayWhoHolds(fd);
}

FileJournalStore::~FileJournalStore() {
  if (writer_.joinable()) {
    {
      std::unique_lock lock(mutex_);
      stop_ = true;
      changed_.notify_all();
      if (!changed_.wait_for(lock, kSayWaiting, [this] { return next_.empty() && !busy_; })) {
        SayWaiting(who_);
      }
    }
    writer_.join();
  }
  if (lock_ >= 0) close(lock_);
  if (dir_ >= 0) close(dir_);
}

bool FileJournalStore::keeping() const {
  std::lock_guard lock(mutex_);
  return lock_ >= 0 && !failed_;
}

void FileJournalStore::Cannot(const std::string& why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr,
               "%s: the game cannot be kept (%s); it plays on, but what follows will not "
               "come back\n",
               who_, why.c_str());
}

bool FileJournalStore::Load(std::string& file) {
  if (dir_ < 0) return false;
  const int fd = openat(dir_, kJournal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    // Unreadable, or a symbolic link: left as it is, and never written over.
    const std::string why = errno == ELOOP ? "it is a symbolic link" : Reason();
    Cannot(Quoted(folder_ + "/" + kJournal) + " is not read: " + why);
    std::lock_guard lock(mutex_);
    failed_ = true;
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Cannot(Quoted(folder_ + "/" + kJournal) + " is not read: it is no regular file");
    std::lock_guard lock(mutex_);
    failed_ = true;
    return false;
  }
  file.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Cannot(Quoted(folder_ + "/" + kJournal) + " is not read: " + Reason());
      close(fd);
      std::lock_guard lock(mutex_);
      failed_ = true;
      return false;
    }
    if (got == 0) break;
    file.append(buffer, static_cast<std::size_t>(got));
    if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
  }
  close(fd);
  return true;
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
    if (lock_ < 0 || failed_) return;
    // What was given before must be on the disk first: a kill loses at most this prompt.
    changed_.wait(lock, [this] { return (next_.empty() && !busy_) || failed_; });
    if (failed_) {
      failure = std::exchange(failure_, std::string());
    } else {
      next_ = std::move(work);
      Pending(1);
      if (!writer_.joinable()) {
        WithoutEndSignals([this] { writer_ = std::thread(&FileJournalStore::Write, this); });
      }
    }
  }
  changed_.notify_all();
  if (!failure.empty()) Cannot(failure);
}

void FileJournalStore::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (next_.empty() && !busy_) || failed_; });
  if (!failure_.empty()) {
    const std::string failure = std::exchange(failure_, std::string());
    lock.unlock();
    Cannot(failure);
  }
}

std::string FileJournalStore::SetAside() {
  if (dir_ < 0) return std::string();
  Flush();
  {
    std::lock_guard lock(mutex_);
    if (lock_ < 0 || failed_) return std::string();  // one it could not read stays where it is
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A new name sorts after every one before it, so that the oldest are the first.
  const std::vector<std::string> before = Asides();
  for (int n = 0; n < 100; ++n) {
    char suffix[8] = "";
    if (n > 0) std::snprintf(suffix, sizeof suffix, "-%02d", n);
    const std::string aside = kAside + std::string(stamp) + suffix;
    if (!before.empty() && aside <= before.back()) continue;
    // Never over an earlier one: a link fails where the name is taken.
    if (linkat(dir_, kJournal, dir_, aside.c_str(), 0) == 0) {
      unlinkat(dir_, kJournal, 0);
      fsync(dir_);
      DropOldAsides();
      return folder_ + "/" + aside;
    }
    if (errno == EEXIST) continue;
    // A file system without links: renamed, where the name is free.
    struct stat taken {};
    if (fstatat(dir_, aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
        renameat(dir_, kJournal, dir_, aside.c_str()) == 0) {
      fsync(dir_);
      DropOldAsides();
      return folder_ + "/" + aside;
    }
    break;
  }
  return std::string();
}

// The journals set aside, by name: dated, they sort as they came.
std::vector<std::string> FileJournalStore::Asides() const {
  std::vector<std::string> asides;
  const int copy = dup(dir_);
  if (copy < 0) return asides;
  DIR* listing = fdopendir(copy);
  if (listing == nullptr) {
    close(copy);
    return asides;
  }
  rewinddir(listing);  // the copy shares the folder's place in its listing
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.rfind(kAside, 0) == 0) asides.push_back(name);
  }
  closedir(listing);
  std::sort(asides.begin(), asides.end());
  return asides;
}

// The oldest journals set aside beyond the last kAsideKept are removed.
void FileJournalStore::DropOldAsides() {
  const std::vector<std::string> asides = Asides();
  for (std::size_t i = 0; i + kAsideKept < asides.size(); ++i)
    unlinkat(dir_, asides[i].c_str(), 0);
}

// The writer's thread: writes what is given, one writing at a time, until the store goes.
void FileJournalStore::Write() {
  // Named, so that a look at the process tells the writer from the sound and the window.
  pthread_setname_np(pthread_self(), "keeper");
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
    Pending(-1);
    changed_.notify_all();
  }
}

bool FileJournalStore::Do(const Work& work, std::string& failure) {
  if (work.whole) {
    if (*work.whole) {
      if (!Store(**work.whole)) {
        failure = Quoted(folder_ + "/" + kJournal) + ": " + Reason();
        return false;
      }
    } else if (unlinkat(dir_, kJournal, 0) != 0 && errno != ENOENT) {
      failure = Quoted(folder_ + "/" + kJournal) + ": " + Reason();
      return false;
    }
  }
  if (!work.added.empty() && !Add(work.added)) {
    failure = Quoted(folder_ + "/" + kJournal) + ": " + Reason();
    return false;
  }
  return true;
}

// A new file, made here and nowhere else (whatever stood at its name is removed, never written
// through), flushed to the disk, renamed over the old one, and the rename flushed too: a crash
// or a power cut at any moment leaves the old journal or the new one, whole.
bool FileJournalStore::Store(const std::string& file) {
  if (unlinkat(dir_, kFresh, 0) != 0 && errno != ENOENT) return false;
  const int fd = openat(dir_, kFresh, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, file) && fsync(fd) == 0;
  const int saved_errno = errno;
  if (close(fd) != 0 || !written || renameat(dir_, kFresh, dir_, kJournal) != 0) {
    if (!written) errno = saved_errno;
    const int failed_errno = errno;
    unlinkat(dir_, kFresh, 0);
    errno = failed_errno;
    return false;
  }
  fsync(dir_);
  return true;
}

// The bytes added at the end of the journal, flushed to the disk: a crash leaves the journal with
// them, without them, or with a beginning of them, which its reader takes for a kill's.
bool FileJournalStore::Add(const std::string& bytes) {
  const int fd = openat(dir_, kJournal, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  const bool written = WriteAll(fd, bytes) && fdatasync(fd) == 0;
  const int saved_errno = errno;
  close(fd);
  errno = saved_errno;
  return written;
}

void WaitForKeptWriting() {
  std::unique_lock lock(g_pending_mutex);
  if (!g_pending_changed.wait_for(lock, kSayWaiting, [] { return g_pending == 0; })) {
    SayWaiting(g_who);
  }
  g_pending_changed.wait(lock, [] { return g_pending == 0; });
}

}  // namespace screen
