// The command line: options that set how the window and the sound start. DEPARTURE: the
// program takes options (--help, --version, --fullscreen, --scale N, --integer, --mute, --new); the
// game itself takes nothing from the command line.
#pragma once

#include <string>
#include <vector>

#include "screen/startup.h"

namespace app {

// The window's whole scales a player may ask for.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

struct ParsedOptions {
  enum Command { kRun, kHelp, kVersion, kBad };
  Command command = kRun;
  screen::StartSettings settings;  // for kRun
  std::string error;               // for kBad: what is wrong, in one line
};

// Reads the arguments after the program's name, in order: --help (-h) and --version act when
// they are reached, the first bad argument stops the reading, and after "--" nothing is an
// option. A later option of the same kind wins.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The usage summary, several lines ending in a newline.
std::string Usage();
// What a bad command line gets on stderr: the complaint on one line, then where to look for
// the usage, as GNU programs say it.
std::string Complaint(const std::string& error);
// The name and version, one line ending in a newline.
std::string VersionText();
// The desktop entry's id (without .desktop), which the window's class names, so that a dock ties
// the window to its launcher.
const char* DesktopId();

}  // namespace app
