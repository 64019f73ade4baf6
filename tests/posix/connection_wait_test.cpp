// The sleep on the display's connection: it ends when the connection has something to read, when
// its time is over, and at once when another thread wakes it, however the two meet in time; and
// the memory shared with the X server is the user's alone and goes with its last mapping.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "gtest/gtest.h"
#include "screen/system.h"

namespace {

// A connection's two ends, as the display's is one end of a socket.
class Connection : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  int ours() const { return ends_[0]; }
  void ServerSends() { ASSERT_EQ(write(ends_[1], "e", 1), 1); }

  // A sleep that should end at once: well within this bound, which only keeps a fault from
  // hanging the test.
  static constexpr int kLong = 30000;
  bool EndsAtOnce(screen::ConnectionWait& wait, bool& readable) {
    const auto start = std::chrono::steady_clock::now();
    readable = wait.Wait(ours(), kLong);
    return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kLong / 2);
  }

  int ends_[2] = {-1, -1};
};

TEST_F(Connection, ASleepEndsAtWhatComesAndOnlyThen) {
  screen::ConnectionWait wait;
  ASSERT_TRUE(wait.ready());
  EXPECT_FALSE(wait.Wait(ours(), 0)) << "nothing to read";
  EXPECT_FALSE(wait.Wait(ours(), 20)) << "nothing to read within its time";
  ServerSends();
  bool readable = false;
  EXPECT_TRUE(EndsAtOnce(wait, readable));
  EXPECT_TRUE(readable) << "the connection has something to read";
  EXPECT_TRUE(wait.Wait(ours(), 0)) << "what came stays until it is read";
}

TEST_F(Connection, AWakeEndsTheSleepInProgressOrTheNextOnceAndIsUsedUp) {
  screen::ConnectionWait wait;
  ASSERT_TRUE(wait.ready());
  bool readable = true;
  // Before the sleep: the next one ends at once.
  wait.Wake();
  wait.Wake();  // twice before it is one wake-up
  EXPECT_TRUE(EndsAtOnce(wait, readable));
  EXPECT_FALSE(readable);
  EXPECT_FALSE(wait.Wait(ours(), 0)) << "the wake-up was used up";
  // During the sleep, from another thread.
  std::thread waker([&wait] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    wait.Wake();
  });
  EXPECT_TRUE(EndsAtOnce(wait, readable));
  waker.join();
  EXPECT_FALSE(readable);
}

TEST(SharedMemory, IsTheUsersAloneAndGoesWithItsLastMapping) {
  screen::SharedMemory memory;
  ASSERT_TRUE(memory.Make(4096));
  const int id = memory.id();
  shmid_ds status{};
  ASSERT_EQ(shmctl(id, IPC_STAT, &status), 0);
  EXPECT_EQ(status.shm_perm.mode & 0777, 0600u) << "no other user may read or write the pixels";
  EXPECT_GE(status.shm_segsz, 4096u);
  std::memset(memory.data(), 0x5A, 4096);
  memory.Release();
  // Marked to go with its last mapping, and still there while mapped.
  ASSERT_EQ(shmctl(id, IPC_STAT, &status), 0);
  EXPECT_NE(status.shm_perm.mode & SHM_DEST, 0u);
  EXPECT_EQ(memory.data()[4095], 0x5A);
  EXPECT_FALSE(memory.Make(4096)) << "one block a holder";
}

}  // namespace
