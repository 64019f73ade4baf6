// A program started with standard input, output or error closed gets /dev/null in their place,
// and a stream that was open stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "screen/startup.h"

namespace screen {
namespace {

// Runs in a child process: closes the streams whose bits are set, opens the standard streams,
// then opens a file, which must not take any of them. Exits with a bit set for each stream
// found wrong.
[[noreturn]] void CheckInChild(int closed) {
  struct stat before[3] = {}, null = {};
  stat("/dev/null", &null);
  for (int fd = 0; fd < 3; ++fd) {
    fstat(fd, &before[fd]);
    if ((closed & (1 << fd)) != 0) close(fd);
  }
  OpenStandardStreams();
  const int later = open("/dev/zero", O_RDONLY);
  int wrong = later >= 0 && later < 3 ? 8 : 0;
  for (int fd = 0; fd < 3; ++fd) {
    struct stat now = {};
    const int flags = fcntl(fd, F_GETFL);
    const bool is_open = flags != -1 && fstat(fd, &now) == 0;
    const struct stat& want = (closed & (1 << fd)) != 0 ? null : before[fd];
    bool right = is_open && now.st_dev == want.st_dev && now.st_ino == want.st_ino;
    // A stream opened here reads (stdin) or writes (stdout, stderr) as such a stream does.
    if (right && (closed & (1 << fd)) != 0)
      right = (flags & O_ACCMODE) == (fd == 0 ? O_RDONLY : O_WRONLY);
    if (!right) wrong |= 1 << fd;
  }
  _exit(wrong);
}

TEST(StandardStreams, EveryMixOfClosedStreamsEndsWithAllThreeOpen) {
  for (int closed = 0; closed < 8; ++closed) {
    SCOPED_TRACE(testing::Message()
                 << "closed: " << (closed & 1 ? "stdin " : "") << (closed & 2 ? "stdout " : "")
                 << (closed & 4 ? "stderr" : ""));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) CheckInChild(closed);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Bits 0 to 2: that stream is wrong; bit 3: a later file took one of them.
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
}  // namespace screen
