// The program: the puzzle in its window. The command line only sets how the window and the
// sound start.
#include <iostream>
#include <string>
#include <vector>

#include "app/icon.h"
#include "app/options.h"
#include "game/game.h"
#include "screen/window.h"

namespace {
constexpr int kWindowIconSize = 64;
}  // namespace

int main(int argc, char** argv) {
  const app::ParsedOptions parsed =
      app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.command) {
    case app::ParsedOptions::kHelp:
      std::cout << app::Usage();
      return 0;
    case app::ParsedOptions::kVersion:
      std::cout << app::VersionText();
      return 0;
    case app::ParsedOptions::kBad:
      std::cerr << "karometteran: " << parsed.error << "\n" << app::Usage();
      return 2;
    case app::ParsedOptions::kRun:
      break;
  }
  screen::StartSettings settings = parsed.settings;
  // The window shows the same icon as the desktop's menu.
  settings.icon_size = kWindowIconSize;
  settings.icon = app::IconPixels(kWindowIconSize);
  return screen::RunInWindow("カロメッテラン", $BAS_MAIN, settings);
}
