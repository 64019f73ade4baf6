// The window's settings file: what it keeps comes back, a bad line is left out with one
// complaint naming where it is, and the command line wins; --help says where the files are.
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
  const std::string text = app::WriteSettings(settings);
  EXPECT_EQ(text.find("size = 1366x700"), text.find("size ="));
  std::vector<std::string> complaints;
  const app::Settings read = app::ReadSettings(text, "settings", complaints);
  EXPECT_TRUE(complaints.empty());
  EXPECT_EQ(read.width, 1366);
  EXPECT_EQ(read.height, 700);
  EXPECT_EQ(read.fullscreen, true);
  EXPECT_EQ(read.integer, false);
  EXPECT_EQ(read.mute, true);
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
  ASSERT_EQ(complaints.size(), 4u);
  // Searching backwards from position 0 can match at the very start only, so these check how a
  // complaint begins and leave its wording open.
  EXPECT_EQ(complaints[0].rfind("FILE:2: ", 0), 0u) << complaints[0];
  EXPECT_EQ(complaints[1].rfind("FILE:3: ", 0), 0u) << complaints[1];
  EXPECT_EQ(complaints[2].rfind("FILE:5: ", 0), 0u) << complaints[2];
  EXPECT_EQ(complaints[3].rfind("FILE:6: ", 0), 0u) << complaints[3];
  // A refused value leaves its field empty; the width is not cut down to some largest size.
  EXPECT_FALSE(read.width.has_value());
  EXPECT_FALSE(read.fullscreen.has_value());
  EXPECT_EQ(read.integer, true);
  EXPECT_EQ(read.mute, false);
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
  scaled.scale = 2;
  scaled.mute = true;
  app::Apply(file, scaled);
  EXPECT_EQ(scaled.width, 0) << "--scale sets the size";

  // The window reports 0x0 here, so the size comes from the file. Its full screen and integer
  // flags win over the file's, and mute comes from the start settings, as the file has none.
  const screen::WindowLeft full{true, 0, 0, true, false};
  const app::Settings left = app::Left(file, scaled, full);
  EXPECT_EQ(left.width, 1000) << "a full screen keeps the window's size";
  EXPECT_EQ(left.fullscreen, true);
  EXPECT_EQ(left.integer, false);
  EXPECT_EQ(left.mute, true);
  const app::Settings resized = app::Left(file, start, {true, 1500, 900, false, true});
  EXPECT_EQ(resized.width, 1500);
  EXPECT_EQ(resized.height, 900);
}

}  // namespace

namespace {

// --help says where the two files live, by the desktop's variables or the home folder.
TEST(Places, TheHelpNamesWhereTheGameAndTheSettingsAreKept) {
  setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  // A relative path is passed over, so the settings are placed under HOME, while the absolute
  // state folder is used as given.
  setenv("XDG_CONFIG_HOME", "relative/is/no/folder", 1);
  setenv("HOME", "/home/player", 1);
  const std::string usage = app::Usage();
  EXPECT_NE(usage.find("/somewhere/state/karometteran/journal"), std::string::npos) << usage;
  EXPECT_NE(usage.find("/home/player/.config/karometteran/settings"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--new"), std::string::npos) << usage;
  // With all three gone there is no folder left to name. They stay unset for whatever runs later
  // in this process.
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(app::StateFolder(), "");
  EXPECT_NE(app::Usage().find("nowhere"), std::string::npos);
}

}  // namespace
