// Plays the game on scripted keys without a window and shows where it got to:
//
//   render [--keys KEYS] [--hints N] [--png FILE]
//   render --board
//
// KEYS are typed one character per key; the two characters \r stand for the Return key, and
// the two characters \\ for a backslash. The game runs until it waits for a key with none left, or
// ends; --hints then presses the hint key N times, each a key as the window's F2 types it. Then
// the composed screen is written to FILE as a PNG if asked, and the 24 rows of the text
// grid are printed, followed by the number of beeps and whether the game is waiting or has ended.
// --board prints the board's geometry as one line of JSON instead, for the page's tests: each
// pole's centre line, the top of each level from 1 up, and a level's height, in picture pixels.
#include <iostream>
#include <string>

#include "game/board.h"
#include "game/game.h"
#include "game/hint.h"
#include "screen/model.h"
#include "screen/testing/testing.h"
#include "screen/units/hint_key.h"

namespace {

int Usage() {
  std::cerr << "usage: render [--keys KEYS] [--hints N] [--png FILE] | render --board\n";
  return 2;
}

int Board() {
  std::string json = "{\"poles\":[";
  for (int pole = 1; pole <= 3; ++pole)
    json += (pole > 1 ? "," : "") + std::to_string(board::PoleCentre(pole));
  json += "],\"levels\":[";
  for (int level = 1; level <= board::kMostLevels; ++level)
    json += (level > 1 ? "," : "") + std::to_string(board::LevelTop(level));
  json += "],\"levelHeight\":" + std::to_string(board::kLevelHeight) + "}";
  std::cout << json << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string keys;
  std::string png;
  int hints = 0;
  if (argc == 2 && std::string(argv[1]) == "--board") return Board();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if ((option == "--keys" || option == "--png") && i + 1 < argc) {
      (option == "--keys" ? keys : png) = argv[++i];
    } else if (option == "--hints" && i + 1 < argc) {
      const std::string count = argv[++i];
      if (count.empty() || count.size() > 4 ||
          count.find_first_not_of("0123456789") != std::string::npos)
        return Usage();
      hints = std::stoi(count);
    } else {
      return Usage();
    }
  }

  screen::testing::Session session;
  session.SetHint(NextMoveHint);
  session.Start($BAS_MAIN);
  session.Type(screen::testing::DecodeScript(keys));
  for (int hint = 0; hint < hints; ++hint)
    session.Press(screen::kHintEntry);

  if (!png.empty() && !session.WritePng(png)) {
    std::cerr << "render: cannot write " << png << "\n";
    return 1;
  }
  for (int row = 0; row < screen::kRows; ++row)
    std::cout << session.Row(row) << "\n";
  std::cout << "beeps " << session.beeps() << "\n";
  std::cout << "state " << (session.ended() ? "ended" : "waiting") << "\n";
  return 0;
}
