// The desktop's store of the kept game: written whole, read back, set aside without deleting
// anything, and locked against a second program keeping its game in the same folder.
#include "screen/posix/kept_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace screen {
namespace {

namespace fs = std::filesystem;

// These tests drive KeptFile directly and check the journal on disk after a Flush, which is when
// the effect of Replace or Forget is looked for. A holder's lifetime matters: while one lives,
// another on the same folder keeps nothing, so a test that reads back what was kept ends the first
// holder's block before making the next.
class KeptFileTest : public ::testing::Test {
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

TEST_F(KeptFileTest, KeepsWhatItWasGivenLastAndForgetsIt) {
  {
    KeptFile kept(folder_, "test");
    ASSERT_TRUE(kept.keeping());
    std::string file;
    EXPECT_FALSE(kept.Load(file)) << "nothing kept yet";
    kept.Replace("first");
    // Two replacements before one flush: only the later text has to reach the journal.
    kept.Replace("second");
    kept.Flush();
    EXPECT_EQ(Read(folder_ + "/journal"), "second");
    EXPECT_FALSE(fs::exists(folder_ + "/journal.new"));
    // The mask drops bits beyond 0777, and the rest must be exactly 0700, whatever the umask.
    EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  KeptFile kept(folder_, "test");
  std::string file;
  ASSERT_TRUE(kept.Load(file));
  EXPECT_EQ(file, "second");
  kept.Forget();
  kept.Flush();
  EXPECT_FALSE(fs::exists(folder_ + "/journal"));
}

TEST_F(KeptFileTest, SetsABadJournalAsideUnderANewNameEachTime) {
  KeptFile kept(folder_, "test");
  std::vector<std::string> aside;
  for (const char* bad : {"bad one", "bad two"}) {
    kept.Replace(bad);
    kept.Flush();
    // SetAside gives the path of the moved file, which is read back below. The journal's own name
    // is then free for the next round.
    aside.push_back(kept.SetAside());
    EXPECT_FALSE(fs::exists(folder_ + "/journal"));
  }
  ASSERT_NE(aside[0], aside[1]);
  EXPECT_EQ(Read(aside[0]), "bad one");
  EXPECT_EQ(Read(aside[1]), "bad two");
  EXPECT_EQ(kept.SetAside(), "") << "nothing left to set aside";
}

TEST_F(KeptFileTest, ASecondProgramOnTheSameFolderKeepsNothingAndSaysSoOnce) {
  // This holder lives to the end of the test, so the second meets its lock within one process. A
  // lock that counts per process, as fcntl's record locks do, would let the second in.
  KeptFile first(folder_, "test");
  first.Replace("the first's game");
  first.Flush();
  ::testing::internal::CaptureStderr();
  {
    KeptFile second(folder_, "test");
    EXPECT_FALSE(second.keeping());
    std::string file;
    EXPECT_FALSE(second.Load(file));
    second.Replace("the second's game");
    // Forget must do nothing here, or the second would delete the first's journal, which is read
    // at the end.
    second.Forget();
    EXPECT_EQ(second.SetAside(), "");
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("another window"), std::string::npos) << said;
  EXPECT_EQ(Read(folder_ + "/journal"), "the first's game");
}

TEST_F(KeptFileTest, WithoutAFolderToWriteThePlaySaysOnceAndKeepsNothing) {
  // A file where the folder should be: no folder can be made there, not even by root.
  std::ofstream(scratch_ + "/state") << "a file";
  // Two ways to have no folder: a path that runs through a plain file, and no path at all.
  for (const std::string& folder : {folder_, std::string()}) {
    ::testing::internal::CaptureStderr();
    {
      KeptFile kept(folder, "test");
      EXPECT_FALSE(kept.keeping());
      kept.Replace("a game");
      // The second Replace shows that the message is not repeated with each attempt to keep a
      // game.
      kept.Replace("a game");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot be kept"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace screen
