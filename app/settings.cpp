#include "app/settings.h"

#include <algorithm>
#include <cstdio>

#include "screen/files.h"

namespace app {
namespace {

std::string Trim(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return std::string();
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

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
  const std::size_t x = value.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ReadNumber(Trim(value.substr(0, x)), w) ||
      !ReadNumber(Trim(value.substr(x + 1)), h)) {
    return false;
  }
  if (w < 160 || h < 100 || w > 10240 || h > 6400) return false;
  width = w;
  height = h;
  return true;
}

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

Settings ReadSettings(const std::string& text, const std::string& where,
                      std::vector<std::string>& complaints) {
  Settings settings;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const std::string at = where + ":" + std::to_string(number) + ": ";
    const std::size_t equals = content.find('=');
    if (equals == std::string::npos) {
      complaints.push_back(at + "'" + content + "' is no 'name = value'; left out");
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
    } else {
      complaints.push_back(at + "no setting is called '" + name + "'; left out");
      continue;
    }
    if (!good) {
      complaints.push_back(at + "'" + value + "' is no value for '" + name + "' (" +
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
      "# --scale on the command line win over it.\n";
  if (settings.width && settings.height) {
    text += "\n# The window's size in pixels, width x height.\n";
    text +=
        "size = " + std::to_string(*settings.width) + "x" + std::to_string(*settings.height) + "\n";
  }
  text += "\n# In full screen (F11 switches): yes or no.\n";
  text += std::string("fullscreen = ") + YesNo(settings.fullscreen.value_or(false)) + "\n";
  text += "\n# The picture at whole multiples only, centred on black (F10 switches): yes or no.\n";
  text += std::string("integer = ") + YesNo(settings.integer.value_or(false)) + "\n";
  text += "\n# No sound device, the beeps silent (as --mute): yes or no.\n";
  text += std::string("mute = ") + YesNo(settings.mute.value_or(false)) + "\n";
  return text;
}

void Apply(const Settings& file, screen::StartSettings& start) {
  start.fullscreen = start.fullscreen || file.fullscreen.value_or(false);
  start.integer = start.integer || file.integer.value_or(false);
  start.mute = start.mute || file.mute.value_or(false);
  if (start.scale == 0 && file.width && file.height) {
    start.width = *file.width;
    start.height = *file.height;
  }
}

Settings Left(Settings file, const screen::StartSettings& start, const screen::WindowLeft& left) {
  if (!left.known) return file;
  file.fullscreen = left.fullscreen;
  file.integer = left.integer;
  file.mute = start.mute;
  std::optional<int> width, height;
  if (left.width > 0 && left.height > 0 &&
      ReadSize(std::to_string(left.width) + "x" + std::to_string(left.height), width, height)) {
    file.width = width;
    file.height = height;
  }
  return file;
}

Settings LoadSettings(const std::string& path) {
  // A settings file is small: what lies past its first 64 kB is no setting.
  std::string text;
  if (path.empty() || !screen::ReadFileStart(path, 65536, text)) return Settings();
  std::vector<std::string> complaints;
  Settings settings = ReadSettings(text, path, complaints);
  for (const std::string& complaint : complaints)
    std::fprintf(stderr, "karometteran: %s\n", complaint.c_str());
  return settings;
}

bool SaveSettings(const std::string& path, const Settings& settings) {
  if (path.empty()) return false;
  const std::string text = WriteSettings(settings);
  std::string old;
  if (screen::ReadFileStart(path, text.size() + 1, old) && old == text) return true;
  return screen::ReplaceFile(path, text);
}

}  // namespace app
