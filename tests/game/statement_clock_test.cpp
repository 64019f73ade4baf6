// The statement clock: the program's count of statements at every key read of one long game.
// The window's pacing and servicing run on this clock, so a routine that checks one statement
// too many or too few changes when the window is served; this pins it.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// The count after each chunk of keys, when the program waits for the next key (or, in the
// replay's pause, has polled long enough to be idle).
std::vector<std::uint64_t> ClockAtEveryRead() {
  const std::vector<std::string> chunks = {
      "x",   "3",            // a wrong count, then a deal of three
      "5",                   // refused: nothing to replay
      "1",   "2", "1", "3",  // two moves
      "2",   "3", "1", "3",  // a move, a placement refused by the size rule
      "0",                   // put back
      "4",   "6",            // the check again, an undo
      "8",   "2",            // a new count
      "1",   "2", "1", "3", "2", "3", "2", "3", "2", "1", "3", "1",  // solved
      "5 ",  " ",  // a replay paused at its first step, resumed
      "5\r",       // a replay stopped at its first step
      "6",   "7", "1", "3", "9"};
  Session s;
  s.Start($BAS_MAIN);
  std::vector<std::uint64_t> clock = {s.statements()};
  for (const std::string& chunk : chunks) {
    s.Type(chunk);
    clock.push_back(s.statements());
  }
  EXPECT_TRUE(s.ended());
  return clock;
}

TEST(StatementClock, EveryKeyReadOfALongGameComesAtItsStatement) {
  const std::vector<std::uint64_t> expected = {
      52,       62,       169,      176,      205,      279,      308,     381,  410,  483,
      512,      524,      586,      643,      696,      754,      849,     878,  950,  979,
      1051,     1080,     1152,     1181,     1253,     1282,     1354,    1383, 1460, 9101614,
      54101844, 63102046, 63102099, 63102241, 63102270, 63102341, 63102353};
  EXPECT_EQ(ClockAtEveryRead(), expected);
}

}  // namespace
}  // namespace game_test
