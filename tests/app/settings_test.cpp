// The window's settings file: what it keeps comes back, a bad line is left out with one
// complaint naming where it is (quoted, and only the first few said), saving keeps what the
// player wrote, a file or folder that is not what it seems is left alone, and the command line
// wins; --help says where the files are.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/places.h"

namespace {

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
  app::Settings settings;
  settings.width = 1366;
  settings.height = 700;
  settings.fullscreen = true;
  settings.integer = false;
  settings.mute = true;
  settings.flash = false;
  const std::string text = app::WriteSettings(settings);
  // Both searches give the same offset only when the first "size =" in the text is the one that
  // carries 1366x700. The width and height read back below show that the line is there at all.
  EXPECT_EQ(text.find("size = 1366x700"), text.find("size ="));
  std::vector<std::string> complaints;
  const app::Settings read = app::ReadSettings(text, "settings", complaints);
  EXPECT_TRUE(complaints.empty());
  EXPECT_EQ(read.width, 1366);
  EXPECT_EQ(read.height, 700);
  EXPECT_EQ(read.fullscreen, true);
  EXPECT_EQ(read.integer, false);
  EXPECT_EQ(read.mute, true);
  EXPECT_EQ(read.flash, false);
}

TEST(Settings, ABadLineIsLeftOutWithOneComplaintNamingItsLine) {
  const std::string text =
      "# a comment\n"
      "size = 99999x2\n"
      "fullscreen = perhaps\n"
      "integer=yes   # F10\n"
      "colour = blue\n"
      "just words\n"
      "mute = no\n";
  std::vector<std::string> complaints;
  const app::Settings read = app::ReadSettings(text, "FILE", complaints);
  // This has to stop the test on a mismatch, because the checks below index the vector up to 3.
  ASSERT_EQ(complaints.size(), 4u);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // The number is the line in the file, counted from 1.
  EXPECT_EQ(complaints[0].rfind("FILE:2: ", 0), 0u) << complaints[0];
  EXPECT_EQ(complaints[1].rfind("FILE:3: ", 0), 0u) << complaints[1];
  EXPECT_EQ(complaints[2].rfind("FILE:5: ", 0), 0u) << complaints[2];
  EXPECT_EQ(complaints[3].rfind("FILE:6: ", 0), 0u) << complaints[3];
  // A value whose line was bad stays unset instead of getting a default, so a caller can still
  // tell "not said" from "said no".
  EXPECT_FALSE(read.width.has_value());
  EXPECT_FALSE(read.fullscreen.has_value());
  EXPECT_EQ(read.integer, true);
  EXPECT_EQ(read.mute, false);
}

TEST(Settings, AByteOrderMarkIsNoPartOfTheFirstLine) {
  std::vector<std::string> complaints;
  // Were the three mark bytes read as part of the first key, the size line would draw a complaint
  // and leave the width unset. The second line shows that reading goes on normally after it.
  const app::Settings read =
      app::ReadSettings("\xEF\xBB\xBFsize = 1000x700\nmute = yes\n", "FILE", complaints);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(complaints.empty()) << complaints.front();
  EXPECT_EQ(read.width, 1000);
  EXPECT_EQ(read.mute, true);
}

TEST(Settings, SavingKeepsWhatThePlayerWroteAndChangesOnlyTheValues) {
  const std::string text =
      "\xEF\xBB\xBF# my own note\n"
      "  size = 1000x700   # for the laptop\n"
      "colour = blue\n"
      "fullscreen = no\n";
  app::Settings settings;
  settings.width = 1200;
  settings.height = 800;
  settings.fullscreen = false;
  settings.integer = true;
  const std::string updated = app::UpdateSettings(text, settings);
  // Only the start is compared, since values the player had no line for, such as integer here, are
  // added after these four lines. The mark, the indent, the order and the unknown colour line
  // stay; the new size replaces the old one, and two spaces then separate it from the player's
  // comment.
  EXPECT_EQ(updated.rfind("\xEF\xBB\xBF# my own note\n  size = 1200x800  # for the laptop\n"
                          "colour = blue\nfullscreen = no\n",
                          0),
            0u)
      << updated;
  std::vector<std::string> complaints;
  const app::Settings read = app::ReadSettings(updated, "FILE", complaints);
  EXPECT_EQ(complaints.size(), 1u) << "the player's colour line, as before";
  EXPECT_EQ(read.width, 1200);
  EXPECT_EQ(read.integer, true);
  // Neither the old text nor the settings passed in said anything about mute, yet it is expected
  // to read back as false and not as unset.
  EXPECT_EQ(read.mute, false);
  // Nothing changed: not a byte of it is rewritten.
  EXPECT_EQ(app::UpdateSettings(updated, read), updated);
}

// Runs the function and returns what it wrote to stderr. GoogleTest allows one stderr capture at a
// time, so the function passed in must not call Said itself.
std::string Said(const std::function<void()>& run) {
  ::testing::internal::CaptureStderr();
  run();
  return ::testing::internal::GetCapturedStderr();
}

// Gives each test a scratch folder of its own with the settings folder inside it. path_ is only a
// name at first: each test decides what is put there.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char scratch[] = "/tmp/settings-test.XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    folder_ = std::string(scratch) + "/karometteran";
    std::filesystem::create_directory(folder_);
    // Set explicitly because the mode from create_directory depends on the umask, and a folder
    // that others may write in draws a complaint of its own.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    path_ = folder_ + "/settings";
  }
  void TearDown() override {
    // Removing the parent also clears what a test puts beside the settings folder, such as the
    // victim file.
    std::filesystem::remove_all(std::filesystem::path(folder_).parent_path());
  }
  // Returns the whole file byte for byte, or an empty string if it can't be opened. It follows
  // links.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_, path_;
};

TEST_F(SettingsFile, ComplaintsReachTheTerminalQuotedAndOnlyTheFirstFew) {
  std::string text = "size = \x1b]0;owned\x07\n" + std::string(5000, 'y') + "\n";
  for (int i = 0; i < 40; ++i)
    text += "colour = blue\n";
  std::ofstream(path_) << text;
  const std::string said = Said([&] { app::LoadSettings(path_); });
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_NE(said.find("\\x1b]0;owned\\x07"), std::string::npos) << said;
  // All 42 lines are bad: the size, the long one and forty colours. The first three are said and a
  // fourth line counts the rest, 42 - 3 = 39.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
  EXPECT_NE(said.find("39 more lines left out"), std::string::npos) << said;
  // The line of 5000 characters is among the first three, so this bound holds only if a quoted
  // line is cut short.
  EXPECT_LT(said.size(), 1200u) << said;
}

TEST_F(SettingsFile, WhatIsNotWhatItSeemsIsLeftAsItIs) {
  app::Settings settings;
  settings.width = 1200;
  settings.height = 800;
  // It lies beside the settings folder and not in it, so emptying that folder for the next case
  // leaves it alone.
  const std::string victim = folder_ + "/../victim";
  // A case with a text in said expects that one complaint on loading and a refused save; with
  // nullptr, loading is silent and saving succeeds.
  struct Case {
    const char* what;
    std::function<void()> plant;
    const char* said;  // on loading
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0); }, "no regular file"},
      {"a link where the new file is made",
       [&] {
         // A save that simply opened this name for writing would follow the link and overwrite the
         // victim.
         std::ofstream(victim) << "the player's own file";
         std::filesystem::create_symlink(victim, path_ + ".new");
       },
       nullptr},
      {"a folder others may write in",
       [&] {
         std::ofstream(path_) << "size = 1000x700\n";
         std::filesystem::permissions(
             folder_, std::filesystem::perms::owner_all | std::filesystem::perms::others_write);
       },
       "others may write in its folder"},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty folder with the usual permissions, so nothing planted by the
    // previous case carries over.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    c.plant();
    // Opening a FIFO for reading normally blocks until a writer opens it, and there is none here,
    // so a plain open would hang the test.
    const std::string said = Said([&] { app::LoadSettings(path_); });  // at once: never waits
    if (c.said != nullptr) {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
      // symlink_status looks at the entry itself and does not follow a link. Comparing its type
      // before and after shows that a refused save did not put a regular file in place of the
      // FIFO.
      const std::filesystem::file_status before = std::filesystem::symlink_status(path_);
      EXPECT_FALSE(app::SaveSettings(path_, settings)) << c.what;
      EXPECT_EQ(std::filesystem::symlink_status(path_).type(), before.type()) << c.what;
    } else {
      EXPECT_TRUE(said.empty()) << c.what << ": " << said;
      EXPECT_TRUE(app::SaveSettings(path_, settings)) << c.what;
      EXPECT_EQ(Read(victim), "the player's own file") << c.what << ": written through";
      EXPECT_NE(Read(path_).find("size = 1200x800"), std::string::npos) << c.what;
    }
  }
  // This reads what the last case left behind, so the folder case has to stay at the end of the
  // list.
  EXPECT_EQ(Read(path_), "size = 1000x700\n") << "the file in a folder others may write in";
}

TEST(Settings, TheCommandLineWinsAndTheWindowAsLeftIsKept) {
  app::Settings file;
  file.width = 1000;
  file.height = 700;
  file.integer = true;
  screen::StartSettings start;
  app::Apply(file, start);
  EXPECT_EQ(start.width, 1000);
  EXPECT_TRUE(start.integer);
  EXPECT_FALSE(start.fullscreen);

  screen::StartSettings scaled;
  // Stands for options already given when the file is applied. The file fills in only what they
  // leave open, so its 1000x700 is not taken and the width stays 0.
  scaled.scale = 2;
  scaled.mute = true;
  app::Apply(file, scaled);
  EXPECT_EQ(scaled.width, 0) << "--scale sets the size";

  // After the leading true come width, height, fullscreen and integer. A run that ends in full
  // screen brings no window size, so the 1000x700 from the file must survive.
  const screen::WindowAtEnd full{true, 0, 0, true, false};
  const app::Settings left = app::SettingsAtEnd(file, scaled, full);
  EXPECT_EQ(left.width, 1000) << "a full screen keeps the window's size";
  EXPECT_EQ(left.fullscreen, true);
  EXPECT_EQ(left.integer, false);
  const app::Settings resized = app::SettingsAtEnd(file, start, {true, 1500, 900, false, true});
  EXPECT_EQ(resized.width, 1500);
  EXPECT_EQ(resized.height, 900);
}

// The sound and the flash are kept as the player switched them in the run; --mute silences its
// own run and leaves what is kept alone.
TEST(Settings, TheSoundIsKeptAsSwitchedAndMuteHoldsForItsRunOnly) {
  // The rule behind the table: if a switch ends the run as it started, the file's value is kept,
  // even when unset; if it differs, the new state is kept. With --mute over a file that says
  // false, the run starts and ends silent, so false stays. With --mute and the sound turned on,
  // true became false, so false is kept.
  const struct {
    const char* run;
    std::optional<bool> file_mute;
    bool option_mute;
    bool left_mute, left_flash;
    bool starts_mute;
    std::optional<bool> kept_mute, kept_flash;
  } kCases[] = {
      {"--mute, not switched", std::nullopt, true, true, true, true, std::nullopt, std::nullopt},
      {"--mute over sound kept on", false, true, true, true, true, false, std::nullopt},
      {"--mute, then the sound turned on", std::nullopt, true, false, true, true, false,
       std::nullopt},
      {"kept silent, not switched", true, false, true, true, true, true, std::nullopt},
      {"kept silent, turned on", true, false, false, true, true, false, std::nullopt},
      {"sound turned off", std::nullopt, false, true, true, false, true, std::nullopt},
      {"flash turned off", std::nullopt, false, false, false, false, std::nullopt, false},
  };
  for (const auto& c : kCases) {
    app::Settings file;
    file.mute = c.file_mute;
    screen::StartSettings start;
    // Set before Apply, as an option would be, so that the file meets a start that is already
    // muted.
    start.mute = c.option_mute;
    app::Apply(file, start);
    EXPECT_EQ(start.mute, c.starts_mute) << c.run;
    EXPECT_TRUE(start.flash) << c.run;
    screen::WindowAtEnd left{true, 800, 500, false, false};
    left.mute = c.left_mute;
    left.flash = c.left_flash;
    const app::Settings kept = app::SettingsAtEnd(file, start, left);
    EXPECT_EQ(kept.mute, c.kept_mute) << c.run;
    EXPECT_EQ(kept.flash, c.kept_flash) << c.run;
  }
  // And what the file says comes back: no flash, silent.
  std::vector<std::string> complaints;
  const app::Settings read = app::ReadSettings("flash = no\nmute = yes\n", "settings", complaints);
  screen::StartSettings start;
  app::Apply(read, start);
  EXPECT_TRUE(complaints.empty());
  EXPECT_TRUE(start.mute);
  EXPECT_FALSE(start.flash);
}

}  // namespace

namespace {

// --help says where the two files live, by the desktop's variables or the home folder.
TEST(Places, TheHelpNamesWhereTheGameAndTheSettingsAreKept) {
  setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  // A relative path in this variable is not used; the expected settings path falls back to .config
  // under HOME.
  setenv("XDG_CONFIG_HOME", "relative/is/no/folder", 1);
  setenv("HOME", "/home/player", 1);
  const std::string usage = app::Usage();
  EXPECT_NE(usage.find("/somewhere/state/karometteran/journal"), std::string::npos) << usage;
  EXPECT_NE(usage.find("/home/player/.config/karometteran/settings"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--new"), std::string::npos) << usage;
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  // With none of the variables set there is no folder to name: the result is empty and the help
  // says so in words. The variables stay unset for the rest of the process.
  EXPECT_EQ(app::StateFolder(), "");
  EXPECT_NE(app::Usage().find("nowhere"), std::string::npos);
}

}  // namespace
