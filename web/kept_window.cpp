// The page keeps no settings of its window, and keeps the game in the browser's storage: the
// settings' code and the file layer are not in the page's program at all.
#include "app/settings.h"

namespace app {

Settings StartAsKept(screen::StartSettings&) {
  return Settings();
}

void KeepAsLeft(const Settings&, const screen::StartSettings&, const screen::WindowLeft&) {}

}  // namespace app
