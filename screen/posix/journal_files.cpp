// The kept game's folder on a POSIX system: opened once, and every file named relative to its
// descriptor, opened with O_NOFOLLOW, new ones with O_EXCL; only a regular file read, opened
// without blocking (a FIFO or a device is refused at once); the folder used only when the player
// owns it and no one else may write in it, and locked (flock) by the one program that keeps its
// game there. The journal, once written or added to, stays open for adding (O_APPEND).
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "screen/quoted.h"
#include "screen/system.h"
#include "screen/units/file_journal_store.h"
#include "screen/units/journal.h"

namespace screen {
namespace {

constexpr char kJournal[] = "journal";
constexpr char kFresh[] = "journal.new";
constexpr char kLock[] = "lock";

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

// Closes the descriptor, keeping errno as it was.
void Close(int& fd) {
  if (fd < 0) return;
  const int saved = errno;
  close(fd);
  fd = -1;
  errno = saved;
}

// The lock file says which process holds it: one line, its number.
void SayWhoHolds(int fd) {
  const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
  if (ftruncate(fd, 0) == 0) static_cast<void>(pwrite(fd, pid.data(), pid.size(), 0) > 0);
}

class FolderFiles final : public JournalFiles {
 public:
  explicit FolderFiles(std::string folder) : folder_(std::move(folder)) { Open(); }
  ~FolderFiles() override {
    Close(journal_);
    Close(lock_);
    Close(dir_);
  }
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;

  std::string Path(const std::string& name) const override { return folder_ + "/" + name; }
  std::string Shown(const std::string& name) const override { return Quoted(Path(name)); }

  Found Read(std::string& file, std::string& why) override {
    file.clear();
    const int fd = openat(dir_, kJournal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return Found::kNone;
      why = errno == ELOOP ? "it is a symbolic link" : Reason();
      return Found::kRefused;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd);
      why = "it is no regular file";
      return Found::kRefused;
    }
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = Reason();
        close(fd);
        file.clear();
        return Found::kRefused;
      }
      if (got == 0) break;
      file.append(buffer, static_cast<std::size_t>(got));
      if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
    }
    close(fd);
    return Found::kRead;
  }

  // A new file, made here and nowhere else (whatever stood at its name is removed, never written
  // through), flushed to the disk, renamed over the old one, and the rename flushed too: a crash
  // or a power cut at any moment leaves the old journal or the new one, whole.
  bool Store(const std::string& file) override {
    Close(journal_);
    if (unlinkat(dir_, kFresh, 0) != 0 && errno != ENOENT) return false;
    int fd =
        openat(dir_, kFresh, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (!WriteAll(fd, file) || fsync(fd) != 0 || renameat(dir_, kFresh, dir_, kJournal) != 0) {
      Close(fd);
      const int saved = errno;
      unlinkat(dir_, kFresh, 0);
      errno = saved;
      return false;
    }
    fsync(dir_);
    journal_ = fd;  // the journal now
    return true;
  }

  // A crash leaves the journal with the bytes, without them, or with a beginning of them, which
  // its reader takes for a kill's.
  bool Add(const std::string& bytes) override {
    if (journal_ < 0) {
      const int fd =
          openat(dir_, kJournal, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return false;
      struct stat info {};
      if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return false;
      }
      journal_ = fd;
    }
    return WriteAll(journal_, bytes);
  }

  bool Flush() override { return journal_ < 0 || fdatasync(journal_) == 0; }

  bool Remove() override {
    Close(journal_);
    return unlinkat(dir_, kJournal, 0) == 0 || errno == ENOENT;
  }

  std::vector<std::string> Named(const std::string& beginning) const override {
    std::vector<std::string> names;
    const int copy = dup(dir_);
    if (copy < 0) return names;
    DIR* listing = fdopendir(copy);
    if (listing == nullptr) {
      close(copy);
      return names;
    }
    rewinddir(listing);  // the copy shares the folder's place in its listing
    while (const dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name.rfind(beginning, 0) == 0) names.push_back(name);
    }
    closedir(listing);
    return names;
  }

  Moved MoveAside(const std::string& name) override {
    // Never over an earlier one: a link fails where the name is taken.
    if (linkat(dir_, kJournal, dir_, name.c_str(), 0) == 0) {
      Close(journal_);
      unlinkat(dir_, kJournal, 0);
      fsync(dir_);
      return Moved::kMoved;
    }
    if (errno == EEXIST) return Moved::kTaken;
    // A file system without links: renamed, where the name is free.
    struct stat taken {};
    if (fstatat(dir_, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
        renameat(dir_, kJournal, dir_, name.c_str()) == 0) {
      Close(journal_);
      fsync(dir_);
      return Moved::kMoved;
    }
    return Moved::kFailed;
  }

  void RemoveFile(const std::string& name) override { unlinkat(dir_, name.c_str(), 0); }

  std::string Reason() const override { return screen::Reason(); }

  std::tm LocalTime(std::time_t at) const override {
    std::tm local{};
    localtime_r(&at, &local);
    return local;
  }

  std::thread StartWriter(std::function<void()> write) override {
    std::thread writer;
    WithoutEndSignals([&] {
      writer = std::thread([write = std::move(write)] {
        pthread_setname_np(pthread_self(), "keeper");
        write();
      });
    });
    return writer;
  }

  void Say(const std::string& text) const override { SayOnStderr(text); }

 private:
  void Open() {
    if (folder_.empty()) {
      opening_.why = "no folder to keep it in: neither XDG_STATE_HOME nor HOME is set";
      return;
    }
    if (!MakeFolders(folder_)) {
      opening_.why = Quoted(folder_) + ": " + screen::Reason();
      return;
    }
    const int dir = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (dir < 0 || fstat(dir, &info) != 0) {
      opening_.why = Quoted(folder_) + ": " + screen::Reason();
      if (dir >= 0) close(dir);
      return;
    }
    // A folder of another's, or one another may write in, could hold what they planted.
    if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      opening_.why = Quoted(folder_) + " is not the player's own: " +
                     (info.st_uid != geteuid() ? "another user owns it" : "others may write in it");
      close(dir);
      return;
    }
    dir_ = dir;
    opening_.readable = true;
    const int fd =
        openat(dir_, kLock, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A read-only disk: what was kept still comes back.
      opening_.why = Quoted(Path(kLock)) + ": " + screen::Reason();
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      opening_.why = errno == EWOULDBLOCK
                         ? "another window of the game keeps its game in " + Quoted(folder_)
                         : Quoted(Path(kLock)) + ": " + screen::Reason();
      close(fd);
      opening_.readable = false;  // its game is the other window's: neither read nor written here
      return;
    }
    lock_ = fd;
    opening_.locked = true;
    SayWhoHolds(fd);
  }

  const std::string folder_;
  int dir_ = -1;      // the folder, opened once: every file is named relative to it
  int lock_ = -1;     // held while this program keeps its game in the folder
  int journal_ = -1;  // the journal, open for adding
};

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

std::unique_ptr<JournalFiles> OpenJournalFiles(const std::string& folder) {
  return std::make_unique<FolderFiles>(folder);
}

}  // namespace screen
