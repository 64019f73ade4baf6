// The descriptors the stderr quieting uses (screen/units/descriptor.h), as POSIX gives them:
// nowhere is /dev/null, the scratch file a memfd.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "screen/units/descriptor.h"

namespace screen::descriptor {

int Copy(int fd) {
  return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

int Nowhere() {
  return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

void PointAt(int from, int to) {
  dup2(from, to);
}

void Close(int fd) {
  close(fd);
}

long Write(int fd, const char* text, std::size_t size) {
  return write(fd, text, size);
}

int Scratch() {
  return memfd_create("said-on-stderr", MFD_CLOEXEC);
}

long ReadFromStart(int fd, char* text, std::size_t size) {
  return pread(fd, text, size, 0);
}

}  // namespace screen::descriptor
