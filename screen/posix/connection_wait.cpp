// A sleep on the display's connection that another thread can end (an eventfd beside it), and the
// memory shared with the X server (System V shared memory, as MIT-SHM maps it).
#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdint>

#include "screen/system.h"

namespace screen {

ConnectionWait::ConnectionWait() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ConnectionWait::~ConnectionWait() {
  if (wake_ >= 0) close(wake_);
}

bool ConnectionWait::Wait(int connection, int milliseconds) {
  pollfd fds[2] = {{connection, POLLIN, 0}, {wake_, POLLIN, 0}};
  int got = poll(fds, 2, milliseconds);
  // A signal (the end watch's are blocked on this thread, others are not) ends the sleep early,
  // as an event would: the caller looks at its clock and sleeps again where it must.
  if (got <= 0) return false;
  if ((fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    while (read(wake_, &count, sizeof count) < 0 && errno == EINTR) {
    }
  }
  return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void ConnectionWait::Wake() {
  const std::uint64_t one = 1;
  while (write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

SharedMemory::~SharedMemory() {
  Release();
  if (data_ != nullptr) shmdt(data_);
}

bool SharedMemory::Make(std::size_t bytes) {
  if (id_ >= 0 || data_ != nullptr) return false;
  // This user's alone (the server runs as whoever it runs as, and maps it by its id).
  id_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id_ < 0) return false;
  void* at = shmat(id_, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    Release();
    return false;
  }
  data_ = static_cast<char*>(at);
  return true;
}

void SharedMemory::Release() {
  if (id_ >= 0) shmctl(id_, IPC_RMID, nullptr);
  id_ = -1;
}

}  // namespace screen
