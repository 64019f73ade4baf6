// Where the board takes a press of the pointer: at each prompt, a point of a window or page of
// any size and density gives the key of the pole, the command line or the cancel it shows, and
// nothing a pixel beside them; and a game pointed at through the runtime's pointer layer plays
// as the same keys typed.
#include "game/pointing.h"

#include <string>
#include <vector>

#include "screen/units/placement.h"
#include "screen/units/pointing.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// The last column of the text that stands on a row from a column on, as printed.
int LastColumn(const Session& s, int column, int row) {
  int last = column - 1;
  for (int c = column; c < screen::kColumns; ++c) {
    if (s.CellAt(c, row).ch != U' ') last = c;
  }
  return last;
}

struct Point {
  int x, y;
  std::string key;  // what a press there types; empty: nothing
};

// The points that must give a key, and those a pixel beside them that must not, at the prompt
// the session waits at.
std::vector<Point> Expected(const Session& s, bool count, bool destination) {
  std::vector<Point> points;
  const auto around = [&](int x1, int y1, int x2, int y2, const std::string& key) {
    for (const auto& [x, y] :
         {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {(x1 + x2) / 2, (y1 + y2) / 2}})
      points.push_back({x, y, key});
    for (const auto& [x, y] : {std::pair{x1 - 1, y1}, {x2 + 1, y2}, {x1, y1 - 1}, {x2, y2 + 1}})
      points.push_back({x, y, ""});
  };
  // Only the points of what is off every area: beside them stands another area or nothing.
  const auto off = [&](int x, int y) { points.push_back({x, y, ""}); };
  for (int pole = 1; pole <= 3; ++pole) {
    const int left = DiskLeft(pole, 7), right = DiskRight(pole, 7);
    if (count) {
      // A height from 2 to 5 on the empty pole: its level's 16 rows.
      for (int level = 2; level <= 5; ++level) {
        for (const int y : {LevelTop(level), LevelTop(level) + 15})
          for (const int x : {left, right, PoleCentre(pole)})
            points.push_back({x, y, std::string(1, static_cast<char>('0' + level))});
        off(left - 1, LevelTop(level));
        off(right + 1, LevelTop(level) + 15);
      }
      off(PoleCentre(pole), LevelTop(1));      // one disk is no count
      off(PoleCentre(pole), LevelTop(5) - 1);  // nor six
      continue;
    }
    // The whole pole: from its top over its disks and the base bar to its label box.
    around(left, 120, right, LabelBox(pole).y2, std::string(1, static_cast<char>('0' + pole)));
    points.push_back(
        {PoleCentre(pole), kBaseBar.y1, std::string(1, static_cast<char>('0' + pole))});
  }
  off(kBaseBar.x1, kBaseBar.y1);  // the base bar's ends beside the outer poles
  off(kBaseBar.x2, kBaseBar.y2);
  off(300, 20);  // the title, the frame
  // The legend's command lines, each as wide as it is printed.
  for (int row = 19; row <= 23; ++row) {
    const std::string key(1, static_cast<char>('0' + row - 14));
    const int y1 = screen::RowTop(row), y2 = screen::RowTop(row + 1) - 1;
    const int x2 = screen::ColumnLeft(LastColumn(s, 68, row) + 1) - 1;
    if (count) {
      off(screen::ColumnLeft(68), y1);
      continue;
    }
    points.push_back({screen::ColumnLeft(68), y1, key});
    points.push_back({x2, y2, key});
    off(screen::ColumnLeft(68) - 1, y1);
    off(x2 + 1, y2);
  }
  off(screen::ColumnLeft(68), screen::RowTop(18));  // its heading
  // The destination prompt's "(取消：0)".
  const int cancel = 71;
  const int y1 = screen::RowTop(15), y2 = screen::RowTop(16) - 1;
  if (destination) {
    EXPECT_EQ(s.Text(cancel, 15, 9), "(取消：0)");
    around(screen::ColumnLeft(cancel), y1, screen::kWidth - 1, y2, "0");
  } else {
    off(screen::ColumnLeft(cancel), y1);
  }
  // Beside the right edge of the picture there is no pixel to point at.
  std::erase_if(points, [](const Point& p) { return p.x >= screen::kWidth; });
  return points;
}

TEST(PointerAreas, EachPromptTakesItsPolesCommandsAndCancelToTheEdgePixelAtAnySize) {
  const screen::PointerMap map = BoardPointerMap();
  struct Prompt {
    std::string name, keys;
    bool count, destination;
  };
  const Prompt prompts[] = {
      {"disk count", "", true, false},
      {"source", "2", false, false},
      {"destination", "21", false, true},
  };
  // Windows and pages of these sizes in device pixels: a whole scale, full screen on a laptop
  // (no whole scale), F10 there, a phone at 2.625 in portrait and landscape.
  const screen::Placement places[] = {
      screen::PlacePicture(640, 400),   screen::PlacePicture(1280, 800),
      screen::PlacePicture(1366, 768),  screen::PlacePicture(1366, 768, screen::Fit::kWhole),
      screen::PlacePicture(1081, 2100), screen::PlacePicture(2401, 900),
  };
  for (const Prompt& prompt : prompts) {
    Session s;
    s.Start($BAS_MAIN);
    s.Type(prompt.keys);
    ASSERT_TRUE(s.waiting());
    for (const Point& point : Expected(s, prompt.count, prompt.destination)) {
      for (const screen::Placement& place : places) {
        const screen::Rect& r = place.rect;
        // The device pixel that shows the picture pixel's centre.
        const double dx = r.x + static_cast<int>((point.x + 0.5) * r.w / screen::kWidth) + 0.5;
        const double dy = r.y + static_cast<int>((point.y + 0.5) * r.h / screen::kHeight) + 0.5;
        int x = 0, y = 0;
        ASSERT_TRUE(screen::PicturePoint(r, dx, dy, x, y));
        ASSERT_EQ(x, point.x);
        ASSERT_EQ(y, point.y);
        const screen::PointerArea* area =
            screen::AreaAt(map, s.model().column(), s.model().row(), x, y);
        EXPECT_EQ(area != nullptr ? area->key : "", point.key)
            << prompt.name << " prompt, picture pixel (" << point.x << "," << point.y << ") placed "
            << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
      }
    }
  }
}

// A pointer's presses through the same layer the window and the page use, taken by the reads
// of a scripted game.
class PointedGame {
 public:
  PointedGame() {
    pointing_.SetMap(BoardPointerMap());
    s_.Start($BAS_MAIN);
  }
  // A click at a picture pixel: taken by the read the program is in.
  void Click(int x, int y) {
    Give(pointing_.Press(true, x, y));
    Give(pointing_.Release(true, x, y));
  }
  void Drag(int x1, int y1, int x2, int y2) {
    Give(pointing_.Press(true, x1, y1));
    Give(pointing_.Release(true, x2, y2));
  }
  Session& s() { return s_; }

 private:
  void Give(const std::string& entry) {
    const std::string key = pointing_.Take(entry, screen::Reading::kWait, s_.model());
    if (!key.empty()) s_.Press(key);
  }
  Session s_;
  screen::Pointing pointing_;
};

TEST(PointerAreas, AGameSolvedByPointingEndsAsTheSameKeysTyped) {
  Screen pointed;
  int beeps = 0;
  {
    PointedGame game;
    game.Click(PoleCentre(3), LevelTop(2) + 4);  // two disks
    game.Click(170, 200);                        // between poles 1 and 2: nothing
    game.Drag(PoleCentre(1), 290, PoleCentre(2), 130);
    const std::string moves = kSolutions[2].substr(2);
    for (const char pole : moves)
      game.Click(PoleCentre(pole - '0'), 200);
    ASSERT_TRUE(AtSourcePrompt(game.s()));
    pointed = Snapshot(game.s());
    beeps = game.s().beeps();
  }
  Session typed;
  typed.Start($BAS_MAIN);
  typed.Type("2" + kSolutions[2]);
  EXPECT_EQ(CongratulationShown(typed), Congratulation(6));
  EXPECT_TRUE(Snapshot(typed) == pointed) << "the pointed game's screen differs from the typed one";
  EXPECT_EQ(typed.beeps(), beeps);
}

}  // namespace
}  // namespace game_test
