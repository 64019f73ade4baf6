// Keeping the game between runs: a run that ends anywhere but at command 9 comes back at the
// last prompt it reached, with the same screen and state; command 9 and a new count end it for
// good; a journal that cannot be played back starts a new game, set aside and said in one line.
//
// A run stopped at any moment leaves in the store what it last saved: each save is one point a
// kill may leave behind. The whole game is played once, recording each save with the screen
// and state of that moment, then the program is started on saves chosen at random and must come
// back to exactly them.
#include <optional>
#include <random>

#include "game/hint.h"
#include "screen/units/hint_key.h"
#include "screen/units/journal.h"
#include "screen/units/keeper.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

const screen::KeepSettings kKeep{"karometteran test", false};

// What a prompt leaves behind: the state that matters to the game from there on.
struct GameState {
  float en = 0, ids = 0;
  std::array<float, 4> bes{};
  std::vector<std::vector<float>> poles, log;
  bool operator==(const GameState&) const = default;
};
GameState StateNow() {
  GameState state{EN, IDS, BES, {}, {}};
  for (int pole = 1; pole <= 3; ++pole)
    state.poles.emplace_back(BJO[pole].begin(), BJO[pole].begin() + N(BES[pole]) + 1);
  for (int move = 1; move <= N(IDS); ++move)
    state.log.push_back({IDO[move][0], IDO[move][1], IDO[move][2]});
  return state;
}

// A store in memory that can record what each save left, with the screen and state of then.
class MemoryStore final : public screen::JournalStore {
 public:
  struct Point {
    std::optional<std::string> file;  // nullopt: nothing kept
    Screen screen;
    GameState state;
  };

  explicit MemoryStore(const Session* recording = nullptr) : recording_(recording) {}

  bool Load(std::string& file) override {
    if (!file_) return false;
    file = *file_;
    return true;
  }
  void Save(const std::string& file) override {
    file_ = file;
    Record();
  }
  void Forget() override {
    file_.reset();
    Record();
  }
  std::string SetAside() override {
    if (!file_ || cannot_set_aside_) return std::string();
    aside_.push_back(*std::exchange(file_, std::nullopt));
    return "aside-" + std::to_string(aside_.size());
  }

  std::optional<std::string> file_;
  std::vector<std::string> aside_;
  std::vector<Point> points_;
  bool cannot_set_aside_ = false;

 private:
  void Record() {
    if (recording_ != nullptr) points_.push_back({file_, Snapshot(*recording_), StateNow()});
  }
  const Session* recording_;
};

// The program, kept through the store, on a session.
void StartKept(Session& s, screen::JournalStore& store, const screen::KeepSettings& keep = kKeep) {
  s.Start([&s, &store, keep] { screen::RunKept(s.backend(), $BAS_MAIN, nullptr, store, keep); });
}

// Games that pass through every kind of wait: the count prompt (refused keys too), both move
// prompts, refused placements, a put-back, undos, a solution with its congratulation, replays
// run to the end, paused and resumed (with keys dropped in the pause), and cut by Return, a
// fresh deal and a new count.
const std::vector<std::vector<std::string>> kGames = {
    {"x",  "1",    "3",  "13",  "12", "1", "0",  "4",  "5", "6", "23",
     "5 ", "x\r ", "31", "5\r", "6",  "7", "13", "21", "8", "2"},
    {"2", kSolve2, "4", "5", "12", "6", "5 ", " ", "5", "\r", "6", "6", "9"},
};

TEST(Keep, AKillAtAnyMomentComesBackAtTheLastPromptWithItsScreenAndState) {
  std::mt19937 random(21);
  int checked = 0;
  Screen title;
  {
    Session s;
    s.Start($BAS_MAIN);
    title = Snapshot(s);
  }
  for (const auto& game : kGames) {
    std::vector<MemoryStore::Point> points;
    {
      auto s = std::make_unique<Session>();
      MemoryStore store(s.get());
      StartKept(*s, store);
      for (const std::string& keys : game)
        s->Type(keys);
      points = store.points_;
    }
    ASSERT_GT(points.size(), 20u);
    // Fifty points of each game, the last ones always among them.
    std::vector<std::size_t> chosen = {points.size() - 1, points.size() - 2};
    while (chosen.size() < 50)
      chosen.push_back(random() % points.size());
    for (const std::size_t at : chosen) {
      const MemoryStore::Point& point = points[at];
      MemoryStore store;
      store.file_ = point.file;
      Session s;
      StartKept(s, store);
      ASSERT_EQ(s.state(), State::kWaiting) << "point " << at;
      EXPECT_TRUE(store.aside_.empty()) << "point " << at;
      if (!point.file) {
        // Nothing kept (after a new count, or command 9): a first start's title.
        EXPECT_TRUE(Snapshot(s) == title) << "point " << at;
      } else {
        EXPECT_TRUE(Snapshot(s) == point.screen)
            << "point " << at << ": row 3 shows '" << s.Row(3) << "'";
        EXPECT_EQ(StateNow(), point.state) << "point " << at;
        EXPECT_EQ(s.beeps(), 0) << "nothing is heard of the way back";
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 100);
}

TEST(Keep, TheGameGoesOnFromWhereItCameBackAndUndoesItsLastMove) {
  MemoryStore store;
  {
    Session s;
    StartKept(s, store);
    s.Type("3" + kSolutions[3].substr(0, 20) + "5");  // 10 moves, a replay begun
  }
  Session s;
  StartKept(s, store);
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(IDS, 10);
  EXPECT_TRUE(HoldsPosition(Play(3, kSolutions[3].substr(0, 20))));
  s.Type("6");
  EXPECT_TRUE(HoldsPosition(Play(3, kSolutions[3].substr(0, 18))));
  EXPECT_TRUE(BoardShows(s, Play(3, kSolutions[3].substr(0, 18))));
  s.Type("5");  // the log of the whole game replays
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(From(s, kMoveNumberAt.column, kMoveNumberAt.row), MoveNumber(10));
}

TEST(Keep, AGameMovedByTheHintComesBackAsTheKeysItTyped) {
  MemoryStore store;
  Position position;
  {
    Session s;
    s.SetHint(NextMoveHint);
    StartKept(s, store);
    s.Type("3");
    for (int press = 0; press < 9; ++press)  // four moves and a disk lifted
      s.Press(screen::kHintEntry);
    ASSERT_TRUE(AtDestinationPrompt(s));
    ASSERT_EQ(IDS, 5);
    position = Current();
  }
  // Kept as the digits it typed: a run without the hint brings it back.
  Session s;
  StartKept(s, store);
  ASSERT_TRUE(AtDestinationPrompt(s));
  EXPECT_EQ(IDS, 5);
  EXPECT_TRUE(HoldsPosition(position));
  EXPECT_TRUE(BoardShows(s, position, N(IMO)));
}

TEST(Keep, APausedReplayComesBackAtThePromptItWasStartedFrom) {
  MemoryStore store;
  Screen before;
  {
    Session s;
    StartKept(s, store);
    s.Type("21323");
    before = Snapshot(s);
    s.Type("5 ");  // paused at its first step
    ASSERT_EQ(s.state(), State::kIdle);
  }
  Session s;
  StartKept(s, store);
  ASSERT_TRUE(AtSourcePrompt(s));
  EXPECT_TRUE(Snapshot(s) == before);
  EXPECT_EQ(IDS, 2);
}

TEST(Keep, CommandNineAndANewCountEndTheGameForGood) {
  struct Case {
    std::string keys;
    bool kept;
  };
  for (const Case& c : {Case{"21323", true}, Case{"213239", false}, Case{"213238", false},
                        Case{"2132387", false}, Case{"2132383", true}}) {
    MemoryStore store;
    {
      Session s;
      StartKept(s, store);
      s.Type(c.keys);
    }
    EXPECT_EQ(store.file_.has_value(), c.kept) << c.keys;
    Session s;
    StartKept(s, store);
    EXPECT_EQ(AtCountPrompt(s), !c.kept) << c.keys;
  }
}

TEST(Keep, ANewGameLeavesTheKeptOneUntouchedUntilItsFirstPrompt) {
  auto s = std::make_unique<Session>();
  MemoryStore store(s.get());
  StartKept(*s, store);
  s->Type("21323");
  s.reset();
  store.points_.clear();
  s = std::make_unique<Session>();
  MemoryStore fresh(s.get());
  fresh.file_ = store.file_;
  StartKept(*s, fresh, {kKeep.identity, true});
  EXPECT_TRUE(AtCountPrompt(*s));
  // The store was first touched at the first prompt, when the old game was forgotten.
  ASSERT_EQ(fresh.points_.size(), 1u);
  EXPECT_FALSE(fresh.points_[0].file.has_value());
  EXPECT_NE(fresh.points_[0].screen.rows[kCountPromptAt.row].find(kCountPrompt), std::string::npos);
  EXPECT_TRUE(fresh.aside_.empty());
}

// The journal of a short game, to be damaged.
std::string KeptJournal(const std::string& keys) {
  MemoryStore store;
  Session s;
  StartKept(s, store);
  s.Type(keys);
  return store.file_.value_or("");
}

std::string Journal(const std::string& body) {
  return screen::JournalFile(kKeep.identity, body);
}

TEST(Keep, AJournalThatCannotComeBackStartsANewGameSetAsideAndSaidInOneLine) {
  const std::string good = KeptJournal("2131223");
  ASSERT_FALSE(good.empty());
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x04;
  std::string million;
  for (int i = 0; i < 1000000; ++i)
    million += "Rx";
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"torn in its header", good.substr(0, 10)},
      {"torn in its events", good.substr(0, good.size() - 6)},
      {"torn in its checksum", good.substr(0, good.size() - 1)},
      {"a byte changed", flipped},
      {"empty", ""},
      {"another version", screen::JournalFile("karometteran 0.1", "R2")},
      {"a key no keyboard gives", Journal("R2R\x01")},
      {"a full-width digit, which the key table makes a digit", Journal("R2R\xEF\xBC\x91")},
      {"a count beyond any game", Journal("R5E\xFF\xFF\xFF\xFF\x0F")},
      {"a record of no known kind", Journal("R2Q1")},
      {"a poll where the game reads", Journal("R2P1")},
      {"a read where the game polls", Journal("R2R1R2R5R1")},
      {"an end inside a pause", Journal("R2R1R2R5P ")},
      {"keys after the game's end", Journal("R2R9R1")},
      {"a million refused counts", Journal(million)},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    store.file_ = c.file;
    Session s;
    ::testing::internal::CaptureStderr();
    StartKept(s, store);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(AtCountPrompt(s)) << c.what << ": row 2 shows '" << s.Row(2) << "'";
    EXPECT_EQ(store.aside_, std::vector<std::string>{c.file}) << c.what;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    EXPECT_NE(said.find("aside-1"), std::string::npos) << c.what << ": " << said;
    // The new game is kept in its place.
    s.Type("213");
    EXPECT_TRUE(store.file_.has_value()) << c.what;
  }
}

TEST(Keep, ABadJournalThatCannotBeMovedAsideIsNeverWrittenOver) {
  MemoryStore store;
  store.file_ = Journal("R2Q1");
  store.cannot_set_aside_ = true;
  Session s;
  ::testing::internal::CaptureStderr();
  StartKept(s, store);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("left as it is"), std::string::npos) << said;
  s.Type("21323");
  EXPECT_TRUE(AtSourcePrompt(s));
  EXPECT_EQ(store.file_, Journal("R2Q1"));
}

}  // namespace
}  // namespace game_test
