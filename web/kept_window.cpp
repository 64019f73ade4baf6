// The page keeps no settings of its window, and keeps the game in the browser's storage: the
// settings' code and the file layer are not in the page's program at all.
#include "app/settings.h"

namespace app {

Settings LoadKeptWindow(screen::StartSettings&) {
  return Settings();
}

void SaveKeptWindow(const Settings&, const screen::StartSettings&, const screen::WindowAtEnd&) {}

}  // namespace app
