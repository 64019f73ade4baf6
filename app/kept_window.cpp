// The desktop keeps the window's settings in the settings file, and the game in the state folder.
#include "app/places.h"
#include "app/settings.h"

namespace app {

Settings StartAsKept(screen::StartSettings& start) {
  const Settings file = LoadSettings(SettingsFile());
  Apply(file, start);
  start.keep_folder = StateFolder();
  return file;
}

void KeepAsLeft(const Settings& file, const screen::StartSettings& start,
                const screen::WindowLeft& left) {
  if (left.known) SaveSettings(SettingsFile(), Left(file, start, left));
}

}  // namespace app
