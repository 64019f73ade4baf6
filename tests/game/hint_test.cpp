// The hint key through the whole program: at the source prompt it types the pole of the next
// move of a shortest solution, at the destination prompt that move's destination (or 0 where
// the lifted disk is on no shortest line), exactly as the keys typed would; at any other prompt,
// during a replay and on a solved position it types nothing.
#include "game/hint.h"

#include "game/fewest.h"
#include "game/solver.h"
#include "screen/font.h"
#include "screen/units/help.h"
#include "screen/units/hint_key.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using screen::kHintEntry;

solver::Poles PolesOf(const Position& p) {
  solver::Poles poles;
  for (int pole = 1; pole <= 3; ++pole)
    poles[pole].assign(p[pole].begin(), p[pole].end());
  return poles;
}

// The log's moves as the keys that make them: "13 32 ...".
std::string KeysOf(const std::vector<Move>& log) {
  std::string keys;
  for (const Move& move : log)
    keys += std::to_string(move.from) + std::to_string(move.to);
  return keys;
}

// The program on a session whose hint key types what the window's and the page's does.
void StartHinted(Session& s) {
  s.SetHint(NextMoveHint);
  s.Start($BAS_MAIN);
}

void Hint(Session& s) {
  s.Press(kHintEntry);
}

// Runs on until the program waits at a prompt, through the idle polls of a replay's pauses.
void Settle(Session& s) {
  while (s.state() == State::kIdle)
    s.Type("");
}

TEST(Hint, FromEveryDealTheHintAloneSolvesInTheFewestMovesAsTheKeysTypedWould) {
  for (int disks = 2; disks <= 5; ++disks) {
    SCOPED_TRACE(std::to_string(disks) + " disks a set");
    const int fewest = solver::FewestMoves(disks);
    std::vector<Move> log;
    Screen screen;
    std::vector<int> beeps;
    {
      Session s;
      StartHinted(s);
      s.Type(std::to_string(disks));
      for (int press = 0; press < 2 * fewest; ++press) {
        ASSERT_TRUE(press % 2 == 0 ? AtSourcePrompt(s) : AtDestinationPrompt(s))
            << "press " << press << " at " << Describe(Current());
        Hint(s);
      }
      ASSERT_TRUE(AtSourcePrompt(s));
      EXPECT_TRUE(Solved(Current(), disks)) << Describe(Current());
      EXPECT_EQ(IDS, fewest);
      EXPECT_EQ(CongratulationShown(s), Congratulation(fewest));
      log = Log();
      screen = Snapshot(s);
      beeps = s.beep_marks();
      // Once solved, the hint types nothing.
      Hint(s);
      EXPECT_EQ(s.keys_read(), 1 + 2 * fewest);
      EXPECT_TRUE(Snapshot(s) == screen);
    }
    // The same game typed: the same screen, the same beeps at the same keys, the same log.
    Session s;
    s.Start($BAS_MAIN);
    s.Type(std::to_string(disks) + KeysOf(log));
    EXPECT_TRUE(Snapshot(s) == screen) << "the typed game's screen differs";
    EXPECT_EQ(s.beep_marks(), beeps);
    EXPECT_EQ(Log(), log);
  }
}

// The first position on the solver's line from the deal with a disk that no shortest line moves
// next, the moves that lead there, and that disk's pole.
struct Detour {
  std::string moves;
  int pole = 0;
};
Detour FirstDetour(int disks) {
  Detour detour;
  Position p = Dealt(disks);
  for (;;) {
    for (int pole = 1; pole <= 3; ++pole) {
      if (!p[pole].empty() && solver::BestMove(disks, PolesOf(p), pole).from == 0) {
        detour.pole = pole;
        return detour;
      }
    }
    const solver::Move next = solver::BestMove(disks, PolesOf(p));
    if (next.from == 0) return detour;
    Apply(p, next.from, next.to);
    detour.moves += std::to_string(next.from) + std::to_string(next.to);
  }
}

TEST(Hint, ALiftedDiskOnNoShortestLineIsPutBackFirstAndOneOnALineGoesOn) {
  constexpr int kDisks = 3;
  const int fewest = solver::FewestMoves(kDisks);
  const Detour detour = FirstDetour(kDisks);
  ASSERT_NE(detour.pole, 0) << "every disk is on a shortest line all the way";
  const Position there = Play(kDisks, detour.moves);
  const int made = static_cast<int>(detour.moves.size()) / 2;
  const int on_line = solver::BestMove(kDisks, PolesOf(there)).from;
  for (const int pole : {detour.pole, on_line}) {
    const bool back = pole == detour.pole;
    SCOPED_TRACE("at " + Describe(there) + ", lifted from pole " + std::to_string(pole));
    Session s;
    StartHinted(s);
    s.Type(std::to_string(kDisks) + detour.moves + std::to_string(pole));
    ASSERT_TRUE(AtDestinationPrompt(s));
    const int beeps = s.beeps();
    Hint(s);
    ASSERT_TRUE(AtSourcePrompt(s));
    if (back) {
      EXPECT_EQ(IDS, made) << "put back: no move counted";
      EXPECT_TRUE(HoldsPosition(there));
      EXPECT_TRUE(BoardShows(s, there));
      EXPECT_EQ(s.beeps(), beeps + 1) << "only the source prompt's beep";
    } else {
      EXPECT_EQ(IDS, made + 1);
      EXPECT_EQ(solver::MovesToSolve(kDisks, PolesOf(Current())), fewest - made - 1);
    }
    // From there the hint alone still solves in the fewest moves.
    while (AtSourcePrompt(s) && !Solved(Current(), kDisks)) {
      Hint(s);
      Hint(s);
    }
    EXPECT_TRUE(Solved(Current(), kDisks)) << Describe(Current());
    EXPECT_EQ(IDS, fewest);
  }
}

TEST(Hint, AtTheCountPromptAndDuringAReplayTheHintTypesNothing) {
  Screen replayed;
  int beeps = 0;
  {
    Session s;
    StartHinted(s);
    const Screen title = Snapshot(s);
    Hint(s);
    EXPECT_TRUE(AtCountPrompt(s));
    EXPECT_EQ(s.keys_read(), 0);
    EXPECT_EQ(s.beeps(), 1) << "the prompt's own beep only";
    EXPECT_TRUE(Snapshot(s) == title);
    s.Type("2" + kSolve2.substr(0, 4));
    // A replay paused in its first step, the hint pressed, resumed: as one without the hint.
    s.Type("5 ");
    ASSERT_EQ(s.state(), State::kIdle);
    Hint(s);
    EXPECT_EQ(s.state(), State::kIdle) << "the hint neither resumed nor cut the replay";
    s.Type(" ");
    Settle(s);
    ASSERT_TRUE(AtSourcePrompt(s));
    EXPECT_EQ(IDS, 2);
    replayed = Snapshot(s);
    beeps = s.beeps();
  }
  Session s;
  s.Start($BAS_MAIN);
  s.Type("2" + kSolve2.substr(0, 4) + "5 ");
  s.Type(" ");
  Settle(s);
  EXPECT_TRUE(Snapshot(s) == replayed);
  EXPECT_EQ(s.beeps(), beeps);
}

TEST(Hint, OnceSolvedTheTitleSaysTheFewestMovesBesideThePlayers) {
  Session s;
  s.Start($BAS_MAIN);
  const auto status = [&s] { return SolvedStatus(s.model().column(), s.model().row()); };
  EXPECT_EQ(status(), "") << "at the count prompt";
  s.Type("2");
  EXPECT_EQ(status(), "");
  s.Type("1221" + kSolve2);  // two moves that come to nothing, then a shortest solution
  ASSERT_EQ(CongratulationShown(s), Congratulation(8));
  const int fewest = solver::FewestMoves(2);
  const std::string line = "8回で完成（最少 " + std::to_string(fewest) + "回）";
  EXPECT_EQ(status(), line);
  s.Type("1");  // lifted: the pending move is not the player's yet
  ASSERT_TRUE(AtDestinationPrompt(s));
  EXPECT_EQ(status(), line);
  s.Type("0");
  EXPECT_EQ(status(), line) << "put back, the congratulation again";
  s.Type("13");
  EXPECT_EQ(status(), "") << "a move away";
  s.Type("6");
  EXPECT_EQ(status(), "") << "taken back: solved, but nothing congratulated it";
  s.Type("4");
  EXPECT_EQ(status(), line) << "checked again: congratulated";
  s.Type("7");
  EXPECT_EQ(status(), "") << "a fresh deal";
}

TEST(Hint, TheHelpsLineOfTheFewestMovesFitsItsRowWithItsGlyphs) {
  const std::string japanese = FewestMovesJapanese(), english = FewestMovesEnglish();
  int columns = 0;
  std::string missing;
  for (std::size_t at = 0; at < japanese.size();) {
    const char32_t ch = screen::NextUtf8(japanese, at);
    if (!screen::HasGlyph(ch)) screen::AppendUtf8(missing, ch);
    columns += screen::FindGlyph(ch).wide ? 2 : 1;
  }
  EXPECT_EQ(missing, "") << "characters the font table lacks";
  EXPECT_LT(screen::kHelpKeysColumn + columns, screen::kColumns - static_cast<int>(english.size()))
      << "the Japanese runs into the English";
  screen::Model help;
  screen::DrawHelp(help, japanese, english);
  const std::string row = help.RowText(screen::kHelpProgramRow);
  for (int disks = 2; disks <= 5; ++disks) {
    const std::string fewest = std::to_string(solver::FewestMoves(disks));
    EXPECT_NE(row.find(std::to_string(disks) + "枚 " + fewest + "回"), std::string::npos) << row;
    EXPECT_NE(english.find(fewest), std::string::npos) << english;
  }
  EXPECT_NE(row.find(english), std::string::npos) << row;
}

}  // namespace
}  // namespace game_test
