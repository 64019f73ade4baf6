#include "screen/posix/kept_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "screen/system.h"
#include "screen/units/journal.h"

namespace screen {
namespace {

// How long the end of the program waits for a journal still being written.
constexpr auto kLastWrite = std::chrono::seconds(2);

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
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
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
  const std::string lock = folder + "/lock";
  const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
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

KeptFile::KeptFile(std::string folder, const char* who)
    : folder_(std::move(folder)), path_(folder_ + "/journal"), who_(who) {
  if (folder_.empty()) {
    Cannot("no folder to keep it in: neither XDG_STATE_HOME nor HOME is set");
    return;
  }
  if (!MakeFolders(folder_)) {
    Cannot(folder_ + ": " + Reason());
    return;
  }
  const std::string lock = folder_ + "/lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Cannot(lock + ": " + Reason());
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    Cannot(errno == EWOULDBLOCK ? "another window of the game keeps its game in " + folder_
                                : lock + ": " + Reason());
    return;
  }
  lock_ = fd;
  SayWhoHolds(fd);
  writing_ = std::make_shared<Writing>();
  writing_->folder = folder_;
  writing_->path = path_;
}

KeptFile::~KeptFile() {
  if (writer_.joinable()) {
    bool done;
    {
      std::unique_lock lock(writing_->mutex);
      done = writing_->changed.wait_for(lock, kLastWrite, [this] { return !writing_->running; });
    }
    if (done) {
      writer_.join();
    } else {
      writer_.detach();  // the disk hangs: the program ends without waiting for it
    }
  }
  if (lock_ >= 0) close(lock_);
}

void KeptFile::Cannot(const std::string& why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr, "%s: the game cannot be kept (%s); it plays on, but will not come back\n",
               who_, why.c_str());
}

bool KeptFile::Load(std::string& file) {
  if (!keeping()) return false;
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Cannot(path_ + ": " + Reason());
    return false;
  }
  file.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    file.append(buffer, static_cast<std::size_t>(got));
    if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
  }
  close(fd);
  return true;
}

void KeptFile::Replace(const std::string& file) {
  Give(std::optional<std::string>(file), std::string());
}

void KeptFile::Append(const std::string& bytes) {
  Give(std::nullopt, bytes);
}

void KeptFile::Forget() {
  Give(std::optional<std::string>(), std::string());
}

void KeptFile::Give(std::optional<std::optional<std::string>> whole, const std::string& added) {
  if (!keeping()) return;
  std::string failure;
  {
    std::lock_guard lock(writing_->mutex);
    if (whole) {
      // A whole journal, or none, replaces whatever waited.
      writing_->whole = std::move(whole);
      writing_->added.clear();
    } else if (writing_->whole && *writing_->whole) {
      **writing_->whole += added;
    } else {
      writing_->added += added;
    }
    writing_->due = true;
    failure = std::exchange(writing_->failure, std::string());
    if (!writing_->running) {
      if (writer_.joinable()) writer_.join();  // ended, or ending: it runs no more
      writing_->running = true;
      writer_ = std::thread(Write, writing_);
    }
  }
  writing_->changed.notify_all();
  if (!failure.empty()) Cannot(failure);
}

void KeptFile::Flush() {
  if (!writer_.joinable()) return;
  std::unique_lock lock(writing_->mutex);
  writing_->changed.wait_for(lock, kLastWrite, [this] { return !writing_->running; });
}

std::string KeptFile::SetAside() {
  if (!keeping()) return std::string();
  Flush();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 0; n < 100; ++n) {
    std::string aside = path_ + ".bad-" + stamp + (n > 0 ? "-" + std::to_string(n) : "");
    // Never over an earlier one: a link fails where the name is taken.
    if (link(path_.c_str(), aside.c_str()) == 0) {
      unlink(path_.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    // A file system without links: renamed, where the name is free.
    struct stat taken {};
    if (stat(aside.c_str(), &taken) != 0 && errno == ENOENT &&
        rename(path_.c_str(), aside.c_str()) == 0) {
      return aside;
    }
    break;
  }
  return std::string();
}

// The writer's thread: writes what is due, and ends when nothing more is.
void KeptFile::Write(std::shared_ptr<Writing> writing) {
  std::unique_lock lock(writing->mutex);
  while (writing->due) {
    std::optional<std::optional<std::string>> whole = std::exchange(writing->whole, std::nullopt);
    const std::string added = std::exchange(writing->added, std::string());
    writing->due = false;
    lock.unlock();
    bool stored = true;
    if (whole && *whole) {
      stored = Store(*writing, **whole);
    } else if (whole && unlink(writing->path.c_str()) != 0 && errno != ENOENT) {
      stored = false;
    }
    if (stored && !added.empty()) stored = Add(*writing, added);
    const std::string failure = stored ? std::string() : writing->path + ": " + Reason();
    lock.lock();
    if (!stored) writing->failure = failure;
  }
  writing->running = false;
  writing->changed.notify_all();
}

// The bytes added at the end of the journal, flushed to the disk: a crash leaves the journal with
// them, without them, or with a beginning of them, which its reader takes for a kill's.
bool KeptFile::Add(const Writing& writing, const std::string& bytes) {
  const int fd = open(writing.path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fdatasync(fd) == 0;
  const int saved_errno = errno;
  close(fd);
  errno = saved_errno;
  return written;
}

// A new file, flushed to the disk, renamed over the old one, and the rename flushed too: a
// crash or a power cut at any moment leaves the old journal or the new one, whole.
bool KeptFile::Store(const Writing& writing, const std::string& file) {
  const std::string fresh = writing.path + ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, file) && fsync(fd) == 0;
  const int saved_errno = errno;
  if (close(fd) != 0 || !written || rename(fresh.c_str(), writing.path.c_str()) != 0) {
    unlink(fresh.c_str());
    if (!written) errno = saved_errno;
    return false;
  }
  const int dir = open(writing.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace screen
