// The journal store's policy on files that can be held up as a slow disk holds them: no prompt
// waits on a flush, yet each prompt's chunk is in the system before the next key; flushes are
// one at a time, and come of themselves; what is given behind a slow whole journal waits in
// order; an end waits until everything is on the disk; a failed writing is said once.
#include "screen/units/file_journal_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace screen {
namespace {

using namespace std::chrono_literals;

// How long a test waits for what must come, at the most: far beyond anything it should take.
constexpr auto kPatience = 20s;

// A folder in memory: what is in the system, and what of it a flush has put on the disk. Its
// flush, or its writing of a whole journal, can be held until released.
class HeldFiles final : public JournalFiles {
 public:
  struct Disk {
    std::mutex mutex;
    std::condition_variable changed;
    std::string in_system, on_disk;
    bool hold_flush = false, hold_store = false;
    bool fail_flush = false;
    int flushes = 0, flushing = 0, most_flushing = 0, stores = 0;
    bool storing = false;

    // Waits until the condition holds; false when it did not in kPatience.
    template <typename Condition>
    bool Until(Condition condition) {
      std::unique_lock lock(mutex);
      return changed.wait_for(lock, kPatience, condition);
    }
    void Release() {
      {
        std::lock_guard lock(mutex);
        hold_flush = hold_store = false;
      }
      changed.notify_all();
    }
    std::string InSystem() {
      std::lock_guard lock(mutex);
      return in_system;
    }
    std::string OnDisk() {
      std::lock_guard lock(mutex);
      return on_disk;
    }
  };

  explicit HeldFiles(Disk& disk) : disk_(disk) {
    opening_.readable = true;
    opening_.locked = true;
  }

  std::string Path(const std::string& name) const override { return "held/" + name; }
  std::string Shown(const std::string& name) const override { return "'held/" + name + "'"; }
  Found Read(std::string&, std::string&) override { return Found::kNone; }
  bool Store(const std::string& file) override {
    std::unique_lock lock(disk_.mutex);
    disk_.storing = true;
    disk_.changed.notify_all();
    disk_.changed.wait(lock, [&] { return !disk_.hold_store; });
    disk_.storing = false;
    ++disk_.stores;
    disk_.in_system = disk_.on_disk = file;
    disk_.changed.notify_all();
    return true;
  }
  bool Add(const std::string& bytes) override {
    std::lock_guard lock(disk_.mutex);
    disk_.in_system += bytes;
    disk_.changed.notify_all();
    return true;
  }
  bool Flush() override {
    std::unique_lock lock(disk_.mutex);
    const std::string taken = disk_.in_system;
    disk_.most_flushing = std::max(disk_.most_flushing, ++disk_.flushing);
    disk_.changed.notify_all();
    disk_.changed.wait(lock, [&] { return !disk_.hold_flush; });
    --disk_.flushing;
    ++disk_.flushes;
    if (disk_.fail_flush) return false;
    disk_.on_disk = taken;
    disk_.changed.notify_all();
    return true;
  }
  bool Remove() override {
    std::lock_guard lock(disk_.mutex);
    disk_.in_system = disk_.on_disk = std::string();
    return true;
  }
  std::vector<std::string> Named(const std::string&) const override { return {}; }
  Moved MoveAside(const std::string&) override { return Moved::kFailed; }
  void RemoveFile(const std::string&) override {}
  std::string Reason() const override { return "the disk refused"; }
  std::tm LocalTime(std::time_t) const override { return std::tm{}; }
  std::thread StartWriter(std::function<void()> write) override {
    return std::thread(std::move(write));
  }
  void Say(const std::string& text) const override {
    {
      std::lock_guard lock(disk_.mutex);
      said_ += text;
    }
    disk_.changed.notify_all();
  }
  static std::string said_;

 private:
  Disk& disk_;
};
std::string HeldFiles::said_;

std::unique_ptr<FileJournalStore> StoreOn(HeldFiles::Disk& disk) {
  HeldFiles::said_.clear();
  return std::make_unique<FileJournalStore>(std::make_unique<HeldFiles>(disk), "test");
}

TEST(FileJournalStore, NoPromptWaitsOnASlowFlushYetEachIsInTheSystemAtOnce) {
  HeldFiles::Disk disk;
  const auto kept = StoreOn(disk);
  kept->Replace("journal:");
  kept->Flush();
  {
    std::lock_guard lock(disk.mutex);
    disk.hold_flush = true;
  }
  kept->Append(" 1");
  ASSERT_TRUE(disk.Until([&] { return disk.flushing == 1; })) << "no flush came of itself";
  // The flush is held, as a slow disk holds it: the next prompts go on, each in the system when
  // Append returns (a kill loses none of them).
  std::string expected = "journal: 1";
  for (const char* chunk : {" 2", " 3", " 4", " 5"}) {
    kept->Append(chunk);
    expected += chunk;
    EXPECT_EQ(disk.InSystem(), expected) << "after" << chunk;
  }
  EXPECT_EQ(disk.OnDisk(), "journal:") << "the held flush has put nothing on the disk yet";
  disk.Release();
  kept->Flush();
  EXPECT_EQ(disk.OnDisk(), expected) << "an end waits until everything is flushed";
  std::lock_guard lock(disk.mutex);
  EXPECT_EQ(disk.most_flushing, 1) << "flushes are one at a time";
  EXPECT_LE(disk.flushes, 2) << "the prompts behind the held flush share the next one";
}

TEST(FileJournalStore, WhatIsGivenBehindASlowWholeJournalWaitsInOrder) {
  HeldFiles::Disk disk;
  const auto kept = StoreOn(disk);
  {
    std::lock_guard lock(disk.mutex);
    disk.hold_store = true;
  }
  kept->Replace("first:");
  ASSERT_TRUE(disk.Until([&] { return disk.storing; }));
  kept->Append(" a");
  kept->Append(" b");        // both return while the whole journal is being written
  kept->Replace("second:");  // in place of what waited behind the first
  kept->Append(" c");
  kept->Append(" d");
  EXPECT_EQ(disk.InSystem(), "") << "nothing passes the writing in flight";
  disk.Release();
  kept->Flush();
  EXPECT_EQ(disk.OnDisk(), "second: c d");
  kept->Append(" e");
  EXPECT_EQ(disk.InSystem(), "second: c d e") << "with nothing in flight, added at once";
}

TEST(FileJournalStore, TheStoreGoingWaitsForTheDiskAndSaysSoOnceAfterASecond) {
  HeldFiles::Disk disk;
  auto kept = StoreOn(disk);
  kept->Replace("journal:");
  kept->Flush();
  {
    std::lock_guard lock(disk.mutex);
    disk.hold_flush = true;
  }
  kept->Append(" last");
  std::thread release([&] {
    // Released only once the store said it waits: an end that said nothing would hang here.
    disk.Until([&] { return HeldFiles::said_.find("waiting for the disk") != std::string::npos; });
    disk.Release();
  });
  kept.reset();
  release.join();
  EXPECT_EQ(disk.OnDisk(), "journal: last");
  std::lock_guard lock(disk.mutex);
  EXPECT_EQ(HeldFiles::said_, "test: waiting for the disk to keep the game\n");
}

TEST(FileJournalStore, AFailedFlushIsSaidOnceAndNothingMoreIsWritten) {
  HeldFiles::Disk disk;
  const auto kept = StoreOn(disk);
  kept->Replace("journal:");
  {
    std::lock_guard lock(disk.mutex);
    disk.fail_flush = true;
  }
  kept->Append(" 1");
  ::testing::internal::CaptureStderr();
  kept->Flush();
  kept->Append(" 2");
  kept->Replace("another");
  kept->Flush();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(kept->keeping());
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("'held/journal': the disk refused"), std::string::npos) << said;
  EXPECT_EQ(disk.InSystem(), "journal: 1");
}

}  // namespace
}  // namespace screen
