// The program: the puzzle in its window. The command line only sets how the window and the
// sound start.
#include <cstdio>
#include <string>
#include <vector>

#include "app/icon.h"
#include "app/options.h"
#include "app/places.h"
#include "app/settings.h"
#include "game/game.h"
#include "game/pointing.h"
#include "screen/startup.h"

namespace {
constexpr int kWindowIconSize = 64;
}  // namespace

int main(int argc, char** argv) {
  screen::OpenStandardStreams();
  const app::ParsedOptions parsed =
      app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.command) {
    case app::ParsedOptions::kHelp:
      std::fputs(app::Usage().c_str(), stdout);
      return 0;
    case app::ParsedOptions::kVersion:
      std::fputs(app::VersionText().c_str(), stdout);
      return 0;
    case app::ParsedOptions::kBad:
      std::fprintf(stderr, "karometteran: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
      return 2;
    case app::ParsedOptions::kRun:
      break;
  }
  screen::StartSettings settings = parsed.settings;
  // The game is kept between runs, for this version of the program.
  settings.keep = true;
  settings.keep_identity = app::Identity();
#ifndef __EMSCRIPTEN__  // the page keeps its own, in the browser's storage
  // The window starts as the player left it, where the command line says nothing.
  const std::string settings_file = app::SettingsFile();
  const app::Settings file = app::LoadSettings(settings_file);
  app::Apply(file, settings);
  settings.keep_folder = app::StateFolder();
#endif
  // The window shows the same icon as the desktop's menu.
  settings.icon_size = kWindowIconSize;
  settings.icon = app::IconPixels(kWindowIconSize);
  settings.window_class = app::DesktopId();
  // A press on the board types the key of what it hit.
  settings.pointer = BoardPointerMap();
  screen::WindowLeft left;
  const int status = screen::RunInWindow("カロメッテラン", $BAS_MAIN, settings, &left);
#ifndef __EMSCRIPTEN__
  if (left.known) app::SaveSettings(settings_file, app::Left(file, settings, left));
#endif
  return status;
}
