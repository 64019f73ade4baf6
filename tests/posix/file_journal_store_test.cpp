// The desktop's store of the kept game: written whole and added to, read back, set aside without
// deleting anything (but the oldest of many), locked against a second program keeping its game
// in the same folder; nothing planted in its folder is written through or blocks it, and a
// folder not the player's own is not used.
#include "screen/posix/file_journal_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace screen {
namespace {

namespace fs = std::filesystem;

class FileJournalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/kept-file-test.XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    folder_ = scratch_ + "/state/karometteran";
  }
  void TearDown() override { fs::remove_all(scratch_); }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string scratch_, folder_;
};

TEST_F(FileJournalStoreTest, KeepsWhatItWasGivenLastAndForgetsIt) {
  {
    FileJournalStore kept(folder_, "test");
    ASSERT_TRUE(kept.keeping());
    std::string file;
    EXPECT_FALSE(kept.Load(file)) << "nothing kept yet";
    kept.Replace("first");
    kept.Replace("second");
    kept.Append(" and more");
    kept.Append(", added");
    kept.Flush();
    EXPECT_EQ(Read(folder_ + "/journal"), "second and more, added");
    EXPECT_FALSE(fs::exists(folder_ + "/journal.new"));
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  FileJournalStore kept(folder_, "test");
  std::string file;
  ASSERT_TRUE(kept.Load(file));
  EXPECT_EQ(file, "second and more, added");
  kept.Forget();
  kept.Flush();
  EXPECT_FALSE(fs::exists(folder_ + "/journal"));
}

TEST_F(FileJournalStoreTest, SetsABadJournalAsideUnderANewNameEachTime) {
  FileJournalStore kept(folder_, "test");
  std::vector<std::string> aside;
  for (const char* bad : {"bad one", "bad two"}) {
    kept.Replace(bad);
    kept.Flush();
    aside.push_back(kept.SetAside());
    EXPECT_FALSE(fs::exists(folder_ + "/journal"));
  }
  ASSERT_NE(aside[0], aside[1]);
  EXPECT_EQ(Read(aside[0]), "bad one");
  EXPECT_EQ(Read(aside[1]), "bad two");
  EXPECT_EQ(kept.SetAside(), "") << "nothing left to set aside";
}

TEST_F(FileJournalStoreTest, ASecondProgramOnTheSameFolderKeepsNothingAndSaysSoOnce) {
  FileJournalStore first(folder_, "test");
  first.Replace("the first's game");
  first.Flush();
  ::testing::internal::CaptureStderr();
  {
    FileJournalStore second(folder_, "test");
    EXPECT_FALSE(second.keeping());
    std::string file;
    EXPECT_FALSE(second.Load(file));
    second.Replace("the second's game");
    second.Forget();
    EXPECT_EQ(second.SetAside(), "");
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("another window"), std::string::npos) << said;
  EXPECT_EQ(Read(folder_ + "/journal"), "the first's game");
}

TEST_F(FileJournalStoreTest, WithoutAFolderToWriteThePlaySaysOnceAndKeepsNothing) {
  // A file where the folder should be: no folder can be made there, not even by root.
  std::ofstream(scratch_ + "/state") << "a file";
  for (const std::string& folder : {folder_, std::string()}) {
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(folder, "test");
      EXPECT_FALSE(kept.keeping());
      kept.Replace("a game");
      kept.Replace("a game");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot be kept"), std::string::npos) << said;
  }
}

TEST_F(FileJournalStoreTest, KeepsOnlyTheLastFewJournalsSetAside) {
  FileJournalStore kept(folder_, "test");
  std::vector<std::string> aside;
  for (int n = 0; n < 8; ++n) {
    kept.Replace("bad " + std::to_string(n));
    kept.Flush();
    aside.push_back(kept.SetAside());
    ASSERT_FALSE(aside.back().empty());
  }
  int left = 0;
  for (const auto& entry : fs::directory_iterator(folder_))
    left += entry.path().filename().string().rfind("journal.bad-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(left, static_cast<int>(FileJournalStore::kAsideKept));
  EXPECT_FALSE(fs::exists(aside[0])) << "the oldest goes";
  EXPECT_EQ(Read(aside.back()), "bad 7");
  EXPECT_EQ(Read(aside[8 - FileJournalStore::kAsideKept]),
            "bad " + std::to_string(8 - FileJournalStore::kAsideKept));
}

TEST_F(FileJournalStoreTest, WritesNothingThroughALinkPlantedInItsFolder) {
  const std::string victim = scratch_ + "/victim";
  for (const char* planted : {"journal.new", "lock", "journal"}) {
    fs::remove_all(scratch_ + "/state");
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    std::ofstream(victim) << "the player's own file";
    fs::create_symlink(victim, folder_ + "/" + planted);
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(folder_, "test");
      std::string file;
      kept.Load(file);
      EXPECT_NE(file, "the player's own file") << planted << " was read through";
      kept.Replace("a game");
      kept.Append(", added");
      kept.Flush();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(victim), "the player's own file") << planted << " was written through";
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << planted << ": " << said;
    if (std::string(planted) == "journal.new") {
      // A stale name of its own, replaced: the journal is kept all the same.
      EXPECT_EQ(Read(folder_ + "/journal"), "a game, added");
    } else {
      EXPECT_TRUE(fs::is_symlink(folder_ + "/" + planted)) << planted << " was removed";
      EXPECT_NE(said.find("cannot be kept"), std::string::npos) << planted << ": " << said;
    }
  }
}

TEST_F(FileJournalStoreTest, ReadsOnlyARegularFileNeverWaitingOnOneAndLeavesTheRestAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& path) { fs::create_directory(path); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(scratch_ + "/state");
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    c.make(folder_ + "/journal");
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(folder_, "test");
      std::string file;
      EXPECT_FALSE(kept.Load(file)) << c.what;  // at once: a FIFO's open would wait for a writer
      EXPECT_FALSE(kept.keeping()) << c.what;
      kept.Replace("a game");
      kept.Flush();
      EXPECT_EQ(kept.SetAside(), "") << c.what;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("no regular file"), std::string::npos) << c.what << ": " << said;
    EXPECT_FALSE(fs::is_regular_file(folder_ + "/journal")) << c.what << " was written over";
  }
}

TEST_F(FileJournalStoreTest, AFolderThatIsNotThePlayersOwnIsNotUsed) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // false when it cannot be made here
  };
  const Case cases[] = {
      {"writable by others",
       [&] {
         fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_write);
         return true;
       }},
      {"writable by its group",
       [&] {
         fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_write);
         return true;
       }},
      {"another user's", [&] { return geteuid() == 0 && chown(folder_.c_str(), 4321, 4321) == 0; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(scratch_ + "/state");
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    std::ofstream(folder_ + "/journal") << "a game planted";
    if (!c.make()) continue;  // only root gives a folder away
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(folder_, "test");
      EXPECT_FALSE(kept.keeping()) << c.what;
      std::string file;
      EXPECT_FALSE(kept.Load(file)) << c.what;
      kept.Replace("a game");
      kept.Flush();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("not the player's own"), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(Read(folder_ + "/journal"), "a game planted") << c.what;
  }
}

TEST_F(FileJournalStoreTest, AStoreThatCannotWriteStillGivesBackWhatItKept) {
  {
    FileJournalStore kept(folder_, "test");
    kept.Replace("a game");
    kept.Flush();
  }
  // Its lock cannot be made (as on a read-only disk, which root would write all the same).
  fs::remove(folder_ + "/lock");
  fs::create_directory(folder_ + "/lock");
  ::testing::internal::CaptureStderr();
  {
    FileJournalStore kept(folder_, "test");
    EXPECT_FALSE(kept.keeping());
    std::string file;
    ASSERT_TRUE(kept.Load(file));
    EXPECT_EQ(file, "a game");
    kept.Append(", and more");
    kept.Replace("another game");
    kept.Forget();
    EXPECT_EQ(kept.SetAside(), "");
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("what follows will not come back"), std::string::npos) << said;
  EXPECT_EQ(Read(folder_ + "/journal"), "a game");
}

}  // namespace
}  // namespace screen
