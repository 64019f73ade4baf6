// The Windows store of the kept game and the settings file's layer, run under Wine: a folder of
// any name (here Japanese and accented, so UTF-16 all the way), the journal written whole and
// added to, read back by the next store, set aside without deleting anything (but the oldest
// of many), locked against a second store in the same folder, which learns the holder's
// process; a link planted for the journal is neither read nor written through.
#include "screen/windows/file_journal_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// windows.h names its own ReplaceFile; here the name is screen/files.h's.
#undef ReplaceFile

#include "screen/files.h"
#include "screen/system.h"
#include "screen/windows/text.h"

namespace screen {
namespace {

namespace fs = std::filesystem;

class WindowsFileJournalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    scratch_ = fs::path(temp) / (L"kept-" + std::to_wstring(GetCurrentProcessId()));
    const fs::path folder = scratch_ / L"ゲームの保存 é" / L"karometteran";
    const std::u8string utf8 = folder.u8string();
    folder_ = std::string(utf8.begin(), utf8.end());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }
  fs::path In(const char* name) const { return fs::path(Wide(folder_)) / name; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path scratch_;
  std::string folder_;
};

TEST_F(WindowsFileJournalStoreTest, KeepsWhatItWasGivenInAFolderOfAnyName) {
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
    EXPECT_EQ(Read(In("journal")), "second and more, added");
    EXPECT_FALSE(fs::exists(In("journal.new")));
  }
  {
    FileJournalStore kept(folder_, "test");
    std::string file;
    ASSERT_TRUE(kept.Load(file));
    EXPECT_EQ(file, "second and more, added");
    kept.Forget();
    kept.Flush();
    EXPECT_FALSE(fs::exists(In("journal")));
  }
}

TEST_F(WindowsFileJournalStoreTest, OneStoreAFolderAndTheSecondLearnsWhoHoldsIt) {
  FileJournalStore first(folder_, "test");
  ASSERT_TRUE(first.keeping());
  long pid = 0;
  EXPECT_TRUE(KeptElsewhere(folder_, pid));
  EXPECT_EQ(pid, static_cast<long>(GetCurrentProcessId()));
  FileJournalStore second(folder_, "test");
  EXPECT_FALSE(second.keeping());
  second.Replace("the second's");
  first.Replace("the first's");
  first.Flush();
  EXPECT_EQ(Read(In("journal")), "the first's");
}

TEST_F(WindowsFileJournalStoreTest, SetsAsideWithoutLosingAnyButTheOldest) {
  FileJournalStore kept(folder_, "test");
  for (int i = 0; i < static_cast<int>(FileJournalStore::kAsideKept) + 2; ++i) {
    kept.Replace("journal " + std::to_string(i));
    kept.Flush();
    const std::string aside = kept.SetAside();
    ASSERT_FALSE(aside.empty()) << "journal " << i << " was not set aside";
    EXPECT_EQ(Read(fs::path(Wide(aside))), "journal " + std::to_string(i));
    EXPECT_FALSE(fs::exists(In("journal")));
  }
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(Wide(folder_))))
    asides += entry.path().filename().wstring().rfind(L"journal.bad-", 0) == 0;
  EXPECT_EQ(asides, static_cast<int>(FileJournalStore::kAsideKept));
}

TEST_F(WindowsFileJournalStoreTest, ALinkForTheJournalIsNeitherReadNorWrittenThrough) {
  {
    FileJournalStore made(folder_, "test");  // makes the folder
  }
  const fs::path target = scratch_ / L"elsewhere";
  std::ofstream(target) << "not the game's";
  if (!CreateSymbolicLinkW(In("journal").c_str(), target.c_str(), 0))
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  FileJournalStore kept(folder_, "test");
  std::string file;
  EXPECT_FALSE(kept.Load(file));
  kept.Replace("the game");
  kept.Flush();
  EXPECT_EQ(Read(target), "not the game's");
}

TEST_F(WindowsFileJournalStoreTest, TheSettingsFileRoundTripsUnderAnyFolderName) {
  const std::string path = folder_ + "\\settings";
  std::string text;
  EXPECT_FALSE(ReadFileStart(path, 100, text));
  ASSERT_TRUE(ReplaceFile(path, "scale 2\n"));
  ASSERT_TRUE(ReplaceFile(path, "scale 3\n"));
  ASSERT_TRUE(ReadFileStart(path, 100, text));
  EXPECT_EQ(text, "scale 3\n");
  EXPECT_FALSE(fs::exists(fs::path(Wide(path + ".new"))));
}

}  // namespace
}  // namespace screen
