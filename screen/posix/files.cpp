/*
 * Reads the beginning of a small file and replaces a file whole, both only inside a folder that
 * the player owns and no one else may write in. Either way the path is split into folder and name,
 * OwnFolder checks the opened folder, and the file is then named relative to that descriptor, so
 * what was checked is what is used. Only the replacing makes missing folders.
 */
#include "screen/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace screen {
namespace {

bool MakeFolders(const std::string& folder) {
  // The search starts at 1 so that a leading slash is not taken for a folder: "/a/b" makes "/a",
  // then "/a/b" once no slash is left.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder opened, when it is the player's own and no one else may write in it; -1 with the
// reason otherwise (and `missing` when there is no such folder).
int OwnFolder(const std::string& folder, std::string& why, bool& missing) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat info {};
  // Only open's own ENOENT counts; errno is read here before another call can change it.
  missing = dir < 0 && errno == ENOENT;
  if (dir < 0 || fstat(dir, &info) != 0) {
    why = std::strerror(errno);
    if (dir >= 0) close(dir);
    return -1;
  }
  if (info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    why = info.st_uid != geteuid() ? "its folder is another user's"
                                   : "others may write in its folder";
    close(dir);
    return -1;
  }
  return dir;
}

}  // namespace

// False with `refused` untouched means that there is no such file or folder yet; false with a
// reason means that something is there but not used. `text` keeps its old contents in both cases.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& text,
                   std::string* refused) {
  const auto refuse = [&](const std::string& why) {
    if (refused != nullptr) *refused = why;
    return false;
  };
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string why;
  bool missing = false;
  const int dir = OwnFolder(FolderOf(path), why, missing);
  if (dir < 0) return missing ? false : refuse(why);  // no folder: nothing there yet
  const int fd = openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Saved because close may change errno.
  const int open_errno = errno;
  close(dir);
  if (fd < 0) return open_errno == ENOENT ? false : refuse(std::strerror(open_errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return refuse("it is no regular file");
  }
  text.clear();
  char buffer[4096];
  while (text.size() < limit) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  // Reads come in whole buffers and may overshoot: with a limit of 5000, two full reads give 8192
  // bytes, cut here.
  if (text.size() > limit) text.resize(limit);
  return true;
}

bool ReplaceFile(const std::string& path, const std::string& text) {
  const std::string folder = FolderOf(path);
  if (!MakeFolders(folder)) return false;
  std::string why;
  bool missing = false;
  const int dir = OwnFolder(folder, why, missing);
  if (dir < 0) return false;
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string fresh = name + ".new";
  // The name must be free, as O_EXCL below fails on a leftover.
  bool good = unlinkat(dir, fresh.c_str(), 0) == 0 || errno == ENOENT;
  const int fd =
      good ? openat(dir, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)
           : -1;
  if (fd < 0) {
    close(dir);
    return false;
  }
  good = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The close comes first so that it happens even after a short write; the rename is reached only
  // when both went well, so the old file stays until then.
  good = close(fd) == 0 && good && renameat(dir, fresh.c_str(), dir, name.c_str()) == 0;
  if (!good) unlinkat(dir, fresh.c_str(), 0);
  close(dir);
  return good;
}

}  // namespace screen
