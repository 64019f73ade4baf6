// The program: the puzzle in its window.
#include "game/game.h"
#include "screen/window.h"

int main() {
  return screen::RunInWindow("カロメッテラン", $BAS_MAIN);
}
