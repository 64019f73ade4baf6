#include "app/settings.h"

#include <algorithm>
#include <cstdio>

#include "screen/files.h"
#include "screen/quoted.h"

namespace app {
namespace {

// A file may begin with the UTF-8 byte order mark, which some editors write.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// How many bad lines are said one by one; one more line says how many more there are.
constexpr std::size_t kComplaintsSaid = 3;

// What a settings file's text is made of: its lines, each its setting's name where it sets a
// known one.
struct Line {
  std::string text;
  std::string name;   // a known setting this line sets, or empty
  std::string value;  // its value as written
};

constexpr const char* kNames[] = {"size", "fullscreen", "integer", "mute", "flash"};

// Each setting's comment in a new file.
const char* Comment(const std::string& name) {
  if (name == "size") return "# The window's size in pixels, width x height.\n";
  if (name == "fullscreen") return "# In full screen (F11 switches): yes or no.\n";
  if (name == "integer")
    return "# The picture at whole multiples only, centred on black (F10 switches): yes or no.\n";
  if (name == "mute")
    return "# The beeps silent (F9 switches; --mute silences one run only): yes or no.\n";
  return "# Each beep also flashes the window's border (F8 switches): yes or no.\n";
}

// Carriage returns count as blanks, so a file with CRLF line ends reads the same as one with plain
// newlines.
std::string Trim(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return std::string();
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// Only the exact lower-case words count; for anything else `out` keeps the value an earlier line
// gave it.
bool ReadYesNo(const std::string& value, std::optional<bool>& out) {
  if (value == "yes") {
    out = true;
  } else if (value == "no") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// A whole number of at most five digits.
bool ReadNumber(const std::string& text, int& out) {
  // Five digits reach 99999 at most, so the sum cannot overflow an int.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

// The sizes a window may be left at: from a quarter of the picture to sixteen times it.
bool ReadSize(const std::string& value, std::optional<int>& width, std::optional<int>& height) {
  // The text is split at the first x and both halves are trimmed: "1280 x 800" is good,
  // "1280x800x2" fails because its second half is not all digits.
  const std::size_t x = value.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ReadNumber(Trim(value.substr(0, x)), w) ||
      !ReadNumber(Trim(value.substr(x + 1)), h)) {
    return false;
  }
  // Width and height are stored together, once both have passed: 1280x80 changes neither, since 80
  // is below 100.
  if (w < 160 || h < 100 || w > 10240 || h > 6400) return false;
  width = w;
  height = h;
  return true;
}

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

// The value a setting is written with; empty where it is not written (a size not known).
std::string ValueOf(const Settings& settings, const std::string& name) {
  if (name == "size") {
    if (!settings.width || !settings.height) return std::string();
    return std::to_string(*settings.width) + "x" + std::to_string(*settings.height);
  }
  if (name == "fullscreen") return YesNo(settings.fullscreen.value_or(false));
  if (name == "integer") return YesNo(settings.integer.value_or(false));
  if (name == "mute") return YesNo(settings.mute.value_or(false));
  return YesNo(settings.flash.value_or(true));
}

// Whether a value as written means the same as this one.
bool SameValue(const std::string& name, const std::string& written, const std::string& value) {
  if (name != "size") return written == value;
  std::optional<int> w1, h1, w2, h2;
  return ReadSize(written, w1, h1) && ReadSize(value, w2, h2) && w1 == w2 && h1 == h2;
}

// The text split into lines (without their ends), each known setting's name and value noted.
std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    Line line{text.substr(start, end - start), std::string(), std::string()};
    start = end + 1;
    std::string content = line.text.substr(0, line.text.find('#'));
    if (lines.empty() && content.rfind(kByteOrderMark, 0) == 0) content.erase(0, 3);
    content = Trim(content);
    const std::size_t equals = content.find('=');
    if (equals != std::string::npos) {
      const std::string name = Trim(content.substr(0, equals));
      for (const char* known : kNames) {
        if (name == known) {
          line.name = name;
          line.value = Trim(content.substr(equals + 1));
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

Settings ReadSettings(const std::string& text, const std::string& where,
                      std::vector<std::string>& complaints) {
  Settings settings;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (start == 0 && line.rfind(kByteOrderMark, 0) == 0) line.erase(0, 3);
    start = end + 1;
    ++number;
    const std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const std::string at = where + ":" + std::to_string(number) + ": ";
    const std::size_t equals = content.find('=');
    if (equals == std::string::npos) {
      complaints.push_back(at + screen::Quoted(content) + " is no 'name = value'; left out");
      continue;
    }
    const std::string name = Trim(content.substr(0, equals));
    const std::string value = Trim(content.substr(equals + 1));
    bool good;
    if (name == "size") {
      good = ReadSize(value, settings.width, settings.height);
    } else if (name == "fullscreen") {
      good = ReadYesNo(value, settings.fullscreen);
    } else if (name == "integer") {
      good = ReadYesNo(value, settings.integer);
    } else if (name == "mute") {
      good = ReadYesNo(value, settings.mute);
    } else if (name == "flash") {
      good = ReadYesNo(value, settings.flash);
    } else {
      complaints.push_back(at + "no setting is called " + screen::Quoted(name) + "; left out");
      continue;
    }
    if (!good) {
      complaints.push_back(at + screen::Quoted(value) + " is no value for '" + name + "' (" +
                           (name == "size" ? "a size such as 1280x800" : "yes or no") +
                           "); left out");
    }
  }
  return settings;
}

std::string WriteSettings(const Settings& settings) {
  std::string text =
      "# カロメッテラン: how its window starts, as the player last left it. The game writes\n"
      "# this file when it ends; edit it while the game is not running. A line is\n"
      "# \"name = value\"; # begins a comment. The options --fullscreen, --integer, --mute and\n"
      "# --scale on the command line win over it for their run.\n";
  for (const char* name : kNames) {
    const std::string value = ValueOf(settings, name);
    if (!value.empty()) text += std::string("\n") + Comment(name) + name + " = " + value + "\n";
  }
  return text;
}

std::string UpdateSettings(const std::string& text, const Settings& settings) {
  if (text.empty()) return WriteSettings(settings);
  std::vector<Line> lines = Lines(text);
  std::string updated;
  std::vector<std::string> written;
  for (Line& line : lines) {
    if (!line.name.empty()) {
      written.push_back(line.name);
      const std::string value = ValueOf(settings, line.name);
      if (!value.empty() && !SameValue(line.name, line.value, value)) {
        // The value changes; what stands before the name and the line's comment stay.
        const std::size_t name_at = line.text.find(line.name);
        const std::size_t comment = line.text.find('#');
        std::string rebuilt = line.text.substr(0, name_at) + line.name + " = " + value;
        if (comment != std::string::npos) rebuilt += "  " + line.text.substr(comment);
        line.text = rebuilt;
      }
    }
    updated += line.text + "\n";
  }
  if (text.back() != '\n') updated.pop_back();  // a last line without an end keeps none
  for (const char* name : kNames) {
    const std::string value = ValueOf(settings, name);
    if (value.empty() || std::find(written.begin(), written.end(), name) != written.end()) continue;
    if (!updated.empty() && updated.back() != '\n') updated += "\n";
    updated += std::string("\n") + Comment(name) + name + " = " + value + "\n";
  }
  return updated;
}

void Apply(const Settings& file, screen::StartSettings& start) {
  start.fullscreen = start.fullscreen || file.fullscreen.value_or(false);
  start.integer = start.integer || file.integer.value_or(false);
  start.mute = start.mute || file.mute.value_or(false);
  start.flash = file.flash.value_or(true);
  if (start.scale == 0 && file.width && file.height) {
    start.width = *file.width;
    start.height = *file.height;
  }
}

Settings SettingsAtEnd(Settings file, const screen::StartSettings& start,
                       const screen::WindowAtEnd& at_end) {
  if (!at_end.known) return file;
  file.fullscreen = at_end.fullscreen;
  file.integer = at_end.integer;
  // Switched during the run: kept; as the run began: the file's stays (--mute is for one run).
  if (at_end.mute != start.mute) file.mute = at_end.mute;
  if (at_end.flash != start.flash) file.flash = at_end.flash;
  std::optional<int> width, height;
  if (at_end.width > 0 && at_end.height > 0 &&
      ReadSize(std::to_string(at_end.width) + "x" + std::to_string(at_end.height), width, height)) {
    file.width = width;
    file.height = height;
  }
  return file;
}

Settings LoadSettings(const std::string& path) {
  std::string text, refused;
  if (path.empty()) return Settings();
  if (!screen::ReadFileStart(path, kMaxSettingsBytes, text, &refused)) {
    if (!refused.empty()) {
      std::fprintf(stderr, "karometteran: %s is not read: %s\n", path.c_str(), refused.c_str());
    }
    return Settings();
  }
  std::vector<std::string> complaints;
  Settings settings = ReadSettings(text, path, complaints);
  for (std::size_t i = 0; i < complaints.size() && i < kComplaintsSaid; ++i)
    std::fprintf(stderr, "karometteran: %s\n", complaints[i].c_str());
  if (complaints.size() > kComplaintsSaid) {
    std::fprintf(stderr, "karometteran: %s: %zu more lines left out\n", path.c_str(),
                 complaints.size() - kComplaintsSaid);
  }
  return settings;
}

bool SaveSettings(const std::string& path, const Settings& settings) {
  if (path.empty()) return false;
  std::string old, refused;
  if (!screen::ReadFileStart(path, kMaxSettingsBytes + 1, old, &refused)) {
    old.clear();
    // A file there that is not read is left as it is.
    if (!refused.empty()) return false;
  }
  // One longer than is read is the player's, left as written.
  if (old.size() > kMaxSettingsBytes) return false;
  const std::string text = UpdateSettings(old, settings);
  if (text == old) return true;
  return screen::ReplaceFile(path, text);
}

}  // namespace app
