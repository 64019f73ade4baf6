// Where the program keeps what it keeps on Windows: the game in %LOCALAPPDATA%\karometteran
// (this machine's, as the kept game is), the window's settings in %APPDATA%\karometteran (the
// user's roaming ones). Read as UTF-16, so that any user's folder name serves.
#include <cstdlib>
#include <filesystem>

#include "app/places.h"

namespace app {
namespace {

std::string Folder(const wchar_t* variable) {
  const wchar_t* set = _wgetenv(variable);
  if (set == nullptr || *set == L'\0') return std::string();
  const std::filesystem::path folder = std::filesystem::path(set) / L"karometteran";
  if (!folder.is_absolute()) return std::string();
  const std::u8string utf8 = folder.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

std::string StateFolder() {
  return Folder(L"LOCALAPPDATA");
}

std::string ConfigFolder() {
  return Folder(L"APPDATA");
}

std::string SettingsFile() {
  const std::string folder = ConfigFolder();
  return folder.empty() ? folder : folder + "\\settings";
}

std::string JournalFile() {
  const std::string folder = StateFolder();
  return folder.empty() ? folder : folder + "\\journal";
}

std::string NoFolder(bool state) {
  return std::string(state ? "LOCALAPPDATA" : "APPDATA") + " is not set";
}

}  // namespace app
