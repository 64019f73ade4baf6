#include "app/places.h"

#include <cstdlib>

namespace app {
namespace {

// The folder an XDG variable names, or the one under the home folder it defaults to. A
// relative path in the variable is no folder, by the rules.
std::string Folder(const char* variable, const char* under_home) {
  const char* set = std::getenv(variable);
  if (set != nullptr && set[0] == '/') return std::string(set) + "/karometteran";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + under_home + "/karometteran";
  return std::string();
}

}  // namespace

std::string StateFolder() {
  return Folder("XDG_STATE_HOME", "/.local/state");
}

std::string ConfigFolder() {
  return Folder("XDG_CONFIG_HOME", "/.config");
}

std::string SettingsFile() {
  const std::string folder = ConfigFolder();
  return folder.empty() ? folder : folder + "/settings";
}

std::string JournalFile() {
  const std::string folder = StateFolder();
  return folder.empty() ? folder : folder + "/journal";
}

std::string NoFolder(bool state) {
  return std::string("neither ") + (state ? "XDG_STATE_HOME" : "XDG_CONFIG_HOME") +
         " nor HOME is set";
}

}  // namespace app
