// The cases of the kept game's file store that hold on every system, run by each system's tests
// on its own files (tests/posix/, tests/windows/): what it was given is in the journal, read back
// by the next store, forgotten; journals set aside under new names, the last few kept; a second
// store on the folder keeps nothing and says so once; a folder that cannot be made, or a lock
// that cannot be taken, keeps nothing but gives back what was kept.
//
// Each case runs on a folder of its own (not made yet), below a scratch folder it may plant in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "screen/system.h"
#include "screen/units/file_journal_store.h"

namespace screen {
namespace store_cases {

namespace fs = std::filesystem;

// The folder's path (UTF-8) as the file system's.
inline fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ReadIn(const std::string& folder, const char* name) {
  return Read(PathOf(folder) / name);
}

inline bool ExistsIn(const std::string& folder, const char* name) {
  return fs::exists(PathOf(folder) / name);
}

inline int Lines(const std::string& said) {
  return static_cast<int>(std::count(said.begin(), said.end(), '\n'));
}

inline std::unique_ptr<FileJournalStore> Store(const std::string& folder) {
  return std::make_unique<FileJournalStore>(OpenJournalFiles(folder), "test");
}

struct Case {
  const char* name;
  void (*run)(const std::string& folder);
};

inline void KeepsWhatItWasGivenLastAndForgetsIt(const std::string& folder) {
  {
    const auto kept = Store(folder);
    ASSERT_TRUE(kept->keeping());
    std::string file;
    EXPECT_FALSE(kept->Load(file)) << "nothing kept yet";
    kept->Replace("first");
    kept->Replace("second");
    kept->Append(" and more");
    kept->Append(", added");
    kept->Flush();
    EXPECT_EQ(ReadIn(folder, "journal"), "second and more, added");
    EXPECT_FALSE(ExistsIn(folder, "journal.new"));
    kept->Append(", and the last");
  }  // what was given is on the disk when the store goes
  const auto kept = Store(folder);
  std::string file;
  ASSERT_TRUE(kept->Load(file));
  EXPECT_EQ(file, "second and more, added, and the last");
  kept->Append(" again");  // a journal loaded is added to
  kept->Flush();
  EXPECT_EQ(ReadIn(folder, "journal"), "second and more, added, and the last again");
  kept->Forget();
  kept->Flush();
  EXPECT_FALSE(ExistsIn(folder, "journal"));
}

inline void SetsAsideUnderANewNameEachTimeKeepingTheLastFew(const std::string& folder) {
  const auto kept = Store(folder);
  std::vector<std::string> aside;
  const int made = static_cast<int>(FileJournalStore::kAsideKept) + 3;
  for (int n = 0; n < made; ++n) {
    kept->Replace("bad " + std::to_string(n));
    kept->Append(", added");
    aside.push_back(kept->SetAside());
    ASSERT_FALSE(aside.back().empty()) << "journal " << n << " was not set aside";
    EXPECT_EQ(Read(PathOf(aside.back())), "bad " + std::to_string(n) + ", added");
    EXPECT_FALSE(ExistsIn(folder, "journal"));
  }
  EXPECT_EQ(kept->SetAside(), "") << "nothing left to set aside";
  int left = 0;
  for (const auto& entry : fs::directory_iterator(PathOf(folder)))
    left += entry.path().filename().string().rfind("journal.bad-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(left, static_cast<int>(FileJournalStore::kAsideKept));
  EXPECT_FALSE(fs::exists(PathOf(aside[0]))) << "the oldest goes";
  const std::size_t first_kept = aside.size() - FileJournalStore::kAsideKept;
  EXPECT_EQ(Read(PathOf(aside[first_kept])), "bad " + std::to_string(first_kept) + ", added");
  // After a journal set aside, a new one is kept afresh, never added to the one set aside.
  kept->Replace("a new game");
  kept->Append(", its move");
  kept->Flush();
  EXPECT_EQ(ReadIn(folder, "journal"), "a new game, its move");
  EXPECT_EQ(Read(PathOf(aside.back())), "bad " + std::to_string(made - 1) + ", added");
}

inline void ASecondStoreOnTheFolderKeepsNothingAndSaysSoOnce(const std::string& folder) {
  const auto first = Store(folder);
  first->Replace("the first's game");
  first->Flush();
  long pid = 0;
  EXPECT_TRUE(KeptElsewhere(folder, pid));
  EXPECT_GT(pid, 0) << "the lock names its holder";
  ::testing::internal::CaptureStderr();
  {
    const auto second = Store(folder);
    EXPECT_FALSE(second->keeping());
    std::string file;
    EXPECT_FALSE(second->Load(file));
    second->Replace("the second's game");
    second->Append(", added");
    second->Forget();
    EXPECT_EQ(second->SetAside(), "");
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_NE(said.find("another window"), std::string::npos) << said;
  first->Append(", added");
  first->Flush();
  EXPECT_EQ(ReadIn(folder, "journal"), "the first's game, added");
}

inline void WithoutAFolderToWriteItSaysOnceAndKeepsNothing(const std::string& folder) {
  // A file where the folder's parent should be: no folder can be made there, not even by root.
  const fs::path parent = PathOf(folder).parent_path();
  fs::create_directories(parent.parent_path());
  std::ofstream(parent) << "a file";
  for (const std::string& where : {folder, std::string()}) {
    ::testing::internal::CaptureStderr();
    {
      const auto kept = Store(where);
      EXPECT_FALSE(kept->keeping());
      std::string file;
      EXPECT_FALSE(kept->Load(file));
      kept->Replace("a game");
      kept->Append(", added");
      kept->Flush();
      EXPECT_EQ(kept->SetAside(), "");
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1) << "'" << where << "': " << said;
    EXPECT_NE(said.find("cannot be kept"), std::string::npos) << said;
  }
  EXPECT_EQ(Read(parent), "a file");
}

inline void AStoreThatCannotWriteStillGivesBackWhatItKept(const std::string& folder) {
  {
    const auto kept = Store(folder);
    kept->Replace("a game");
    kept->Append(", kept");
  }
  // Its lock cannot be made (as on a read-only disk, which root would write all the same).
  fs::remove(PathOf(folder) / "lock");
  fs::create_directory(PathOf(folder) / "lock");
  ::testing::internal::CaptureStderr();
  {
    const auto kept = Store(folder);
    EXPECT_FALSE(kept->keeping());
    std::string file;
    ASSERT_TRUE(kept->Load(file));
    EXPECT_EQ(file, "a game, kept");
    kept->Append(", and more");
    kept->Replace("another game");
    kept->Forget();
    EXPECT_EQ(kept->SetAside(), "");
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_NE(said.find("what follows will not come back"), std::string::npos) << said;
  EXPECT_EQ(ReadIn(folder, "journal"), "a game, kept");
}

inline const Case kCases[] = {
    {"KeepsWhatItWasGivenLastAndForgetsIt", KeepsWhatItWasGivenLastAndForgetsIt},
    {"SetsAsideUnderANewNameEachTimeKeepingTheLastFew",
     SetsAsideUnderANewNameEachTimeKeepingTheLastFew},
    {"ASecondStoreOnTheFolderKeepsNothingAndSaysSoOnce",
     ASecondStoreOnTheFolderKeepsNothingAndSaysSoOnce},
    {"WithoutAFolderToWriteItSaysOnceAndKeepsNothing",
     WithoutAFolderToWriteItSaysOnceAndKeepsNothing},
    {"AStoreThatCannotWriteStillGivesBackWhatItKept",
     AStoreThatCannotWriteStillGivesBackWhatItKept},
};

inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace store_cases
}  // namespace screen
