// The desktop keeps the window's settings in the settings file, and the game in the state folder.
#include "app/places.h"
#include "app/settings.h"

namespace app {

Settings LoadKeptWindow(screen::StartSettings& start) {
  const Settings file = LoadSettings(SettingsFile());
  Apply(file, start);
  start.keep_folder = StateFolder();
  return file;
}

void SaveKeptWindow(const Settings& file, const screen::StartSettings& start,
                    const screen::WindowAtEnd& at_end) {
  if (at_end.known) SaveSettings(SettingsFile(), SettingsAtEnd(file, start, at_end));
}

}  // namespace app
