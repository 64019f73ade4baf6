// DEPARTURE: the window's settings are kept as the player last left it, in a small commented file
// that a player may edit: the window's size, full screen, whole multiples, the sound and the
// beep's flash. The command line's options win over it for their run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "screen/startup.h"

namespace app {

struct Settings {
  std::optional<int> width, height;
  std::optional<bool> fullscreen, integer, mute, flash;
};

// Reads the file's text; a line it cannot use is left out, with one line in `complaints`
// naming where it is (`where`, a file name) and what is wrong with it.
Settings ReadSettings(const std::string& text, const std::string& where,
                      std::vector<std::string>& complaints);

// A settings file is small: what lies past its first 64 kB is no setting.
inline constexpr std::size_t kMaxSettingsBytes = 65536;

// The text of a new file for these settings, with its comments.
std::string WriteSettings(const Settings& settings);

// The file's text with these settings: every line kept as the player wrote it (comments, lines
// it does not know, a byte order mark) but those of a setting whose value changed, which take
// the new value (and keep their comment); settings it lacks are added at the end.
std::string UpdateSettings(const std::string& text, const Settings& settings);

// What the window starts with: the command line's, and the file's where the command line said
// nothing (its options only switch things on, and --scale sets the size).
void Apply(const Settings& file, screen::StartSettings& start);

// What to keep of a run: the file's settings updated with how the window was left. The sound and
// the flash are kept where the player switched them during the run: --mute silences its run
// only.
Settings SettingsAtEnd(Settings file, const screen::StartSettings& start,
                       const screen::WindowAtEnd& at_end);

// Reads the settings file (a missing one holds nothing); complaints go to stderr, the first few
// each in a line and then one line for how many more.
Settings LoadSettings(const std::string& path);
// Writes it anew (a new file renamed over the old) as UpdateSettings gives it, where it changed;
// false when it cannot, or when the file is not read or longer than is read (it stays as it is).
bool SaveSettings(const std::string& path, const Settings& settings);

// The window's settings kept between runs, where the platform keeps files (the desktop's form is
// app/kept_window.cpp; the page keeps none, and its form, web/kept_window.cpp, does nothing).
// Before the window opens: the settings file's settings where the command line said nothing,
// and the folder the game is kept in; gives what the file held.
Settings LoadKeptWindow(screen::StartSettings& start);
// After: the settings file updated with how the window was left, when one was opened.
void SaveKeptWindow(const Settings& file, const screen::StartSettings& start,
                    const screen::WindowAtEnd& at_end);

}  // namespace app
