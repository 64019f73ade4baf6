// The desktop's store of the kept game on a POSIX system: the cases every system's store keeps
// (tests/units/journal_store_cases.h), and what a POSIX folder may hold: nothing planted in it is
// written through or blocks the store, and a folder not the player's own is not used.

#include "screen/units/file_journal_store.h"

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

#include "tests/units/journal_store_cases.h"

namespace screen {
namespace {

namespace fs = std::filesystem;

// The fixture gives a test its own scratch folder, with the store's folder two levels down and not
// yet made, so a test decides what the store finds there. The store lives in an inner block while
// stderr is captured, so what it writes or says as it goes away is counted too. Afterwards the
// test looks at the files themselves rather than asking the store. The shared cases run on the
// same fixture through a parameterised subclass.
class FileJournalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char scratch[] = "/tmp/kept-file-test.XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    scratch_ = scratch;
    folder_ = scratch_ + "/state/karometteran";
  }
  void TearDown() override { fs::remove_all(scratch_); }
  // A file that cannot be opened reads as an empty string, so a missing journal fails a comparison
  // with expected text. Links are followed.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string scratch_, folder_;
};

// The store's policy, as every system's files keep it.
class FileJournalStoreCases : public FileJournalStoreTest,
                              public ::testing::WithParamInterface<store_cases::Case> {};

TEST_P(FileJournalStoreCases, Holds) {
  GetParam().run(folder_);
}

INSTANTIATE_TEST_SUITE_P(Posix, FileJournalStoreCases, ::testing::ValuesIn(store_cases::kCases),
                         store_cases::CaseName);

TEST_F(FileJournalStoreTest, WritesNothingThroughALinkPlantedInItsFolder) {
  const std::string victim = scratch_ + "/victim";
  for (const char* planted : {"journal.new", "lock", "journal"}) {
    // Each round starts afresh: this takes the last round's link away but not its target, which
    // lies outside the state folder.
    fs::remove_all(scratch_ + "/state");
    fs::create_directories(folder_);
    // create_directories leaves the mode to the umask. Under 002 the folder would be writable by
    // its group and refused for that, before the planted link was ever tried.
    fs::permissions(folder_, fs::perms::owner_all);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens anything.
    std::ofstream(victim) << "the player's own file";
    fs::create_symlink(victim, folder_ + "/" + planted);
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(OpenJournalFiles(folder_), "test");
      std::string file;
      kept.Load(file);
      EXPECT_NE(file, "the player's own file") << planted << " was read through";
      kept.Replace("a game");
      kept.Append(", added");
      kept.Flush();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(victim), "the player's own file") << planted << " was written through";
    // Load, Replace, Append and Flush all ran, yet a refusal may be told only once; with
    // journal.new planted, silence is fine too.
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << planted << ": " << said;
    if (std::string(planted) == "journal.new") {
      // A stale name of its own, replaced: the journal is kept all the same.
      EXPECT_EQ(Read(folder_ + "/journal"), "a game, added");
    } else {
      // is_symlink looks at the link itself, where exists would follow it to the victim.
      EXPECT_TRUE(fs::is_symlink(folder_ + "/" + planted)) << planted << " was removed";
      EXPECT_NE(said.find("cannot be kept"), std::string::npos) << planted << ": " << said;
    }
  }
}

TEST_F(FileJournalStoreTest, ReadsOnlyARegularFileNeverWaitingOnOneAndLeavesTheRestAlone) {
  struct Case {
    const char* what;
    // It returns void because ASSERT_EQ in a lambda needs that; a failure there leaves only the
    // lambda, and the loop goes on.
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
      FileJournalStore kept(OpenJournalFiles(folder_), "test");
      std::string file;
      EXPECT_FALSE(kept.Load(file)) << c.what;  // at once: a FIFO's open would wait for a writer
      EXPECT_FALSE(kept.keeping()) << c.what;
      kept.Replace("a game");
      kept.Flush();
      // An empty name means nothing was moved: what is not a regular file is not set aside as a
      // bad journal either.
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
         // Mode 0702: the owner's 0700 plus the one bit under test, so nothing else can be the
         // reason for the refusal.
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
    // Skipping comes before the capture starts, since GoogleTest allows one stderr capture at a
    // time and this one would stay open into the next round.
    if (!c.make()) continue;  // only root gives a folder away
    ::testing::internal::CaptureStderr();
    {
      FileJournalStore kept(OpenJournalFiles(folder_), "test");
      // The folder is judged when the store is made, so this holds before any Load.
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

}  // namespace
}  // namespace screen
