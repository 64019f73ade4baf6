// The Windows store of the kept game and the settings file's layer, run under Wine: the cases
// every system's store keeps (tests/units/journal_store_cases.h) in a folder of any name (here
// Japanese and accented, so UTF-16 all the way); the lock names the holder's process; a link
// planted for the journal is neither read nor written through.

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
#include "screen/units/file_journal_store.h"
#include "screen/windows/text.h"
#include "tests/units/journal_store_cases.h"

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

// The store's policy, as every system's files keep it, here in a folder of a Japanese name.
class WindowsFileJournalStoreCases : public WindowsFileJournalStoreTest,
                                     public ::testing::WithParamInterface<store_cases::Case> {};

TEST_P(WindowsFileJournalStoreCases, Holds) {
  GetParam().run(folder_);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsFileJournalStoreCases,
                         ::testing::ValuesIn(store_cases::kCases), store_cases::CaseName);

TEST_F(WindowsFileJournalStoreTest, TheLockSaysWhichProcessHoldsIt) {
  FileJournalStore first(OpenJournalFiles(folder_), "test");
  ASSERT_TRUE(first.keeping());
  long pid = 0;
  EXPECT_TRUE(KeptElsewhere(folder_, pid));
  EXPECT_EQ(pid, static_cast<long>(GetCurrentProcessId()));
}

TEST_F(WindowsFileJournalStoreTest, ALinkForTheJournalIsNeitherReadNorWrittenThrough) {
  {
    FileJournalStore made(OpenJournalFiles(folder_), "test");  // makes the folder
  }
  const fs::path target = scratch_ / L"elsewhere";
  std::ofstream(target) << "not the game's";
  if (!CreateSymbolicLinkW(In("journal").c_str(), target.c_str(), 0))
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  FileJournalStore kept(OpenJournalFiles(folder_), "test");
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
