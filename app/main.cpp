// The program: the puzzle in its window. The command line only sets how the window and the
// sound start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/icon.h"
#include "app/options.h"
#include "app/places.h"
#include "app/settings.h"
#include "game/fewest.h"
#include "game/game.h"
#include "game/hint.h"
#include "game/pointing.h"
#include "game/spoken.h"
#include "screen/startup.h"

namespace {
constexpr int kWindowIconSize = 64;

// Writes the text on stdout: status 0, or 1 with a line on stderr when it could not be written
// (a full disk, a closed pipe).
int Write(const std::string& text, const char* what) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout))
    return 0;
  std::fprintf(stderr, "karometteran: cannot write %s: %s\n", what,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  screen::OpenStandardStreams();
  const app::ParsedOptions parsed =
      app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (parsed.command) {
    case app::ParsedOptions::kHelp:
      return Write(app::Usage(), "the help");
    case app::ParsedOptions::kVersion:
      return Write(app::VersionText(), "the version");
    case app::ParsedOptions::kBad:
      std::fputs(app::Complaint(parsed.error).c_str(), stderr);
      return 2;
    case app::ParsedOptions::kRun:
      break;
  }
  screen::StartSettings settings = parsed.settings;
  // The game is kept between runs, under the rules it is played by: any later version that
  // plays by them brings it back.
  settings.keep = true;
  settings.keep_rules = kRules;
  // The window starts as the player left it, where the command line says nothing.
  const app::Settings file = app::LoadKeptWindow(settings);
  // The window shows the same icon as the desktop's menu.
  settings.icon_size = kWindowIconSize;
  settings.icon = app::IconPixels(kWindowIconSize);
  settings.window_class = app::DesktopId();
  // A press on the board types the key of what it hit.
  settings.pointer = BoardPointerMap();
  // The hint key types the next move of a shortest solution.
  settings.hint = NextMoveHint;
  // Once solved, the title says the fewest moves beside the player's.
  settings.status = SolvedStatus;
  // The help gives the fewest moves for each count.
  settings.help_japanese = FewestMovesJapanese();
  settings.help_english = FewestMovesEnglish();
  // Where a screen reader listens (the page), it hears what the screen says.
  settings.spoken = SpokenScreen;
  screen::WindowAtEnd at_end;
  const int status = screen::RunOnScreen("カロメッテラン", $BAS_MAIN, settings, &at_end);
  app::SaveKeptWindow(file, settings, at_end);
  return status;
}
