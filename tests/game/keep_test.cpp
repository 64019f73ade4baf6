// Keeping the game between runs: a run that ends anywhere but at command 9 comes back at the
// last prompt it reached, with the same screen and state; command 9 and a new count end it for
// good; a journal that cannot be played back starts a new game, set aside and said in one line.
//
// A run stopped at any moment leaves in the store what it last saved: each save is one point a
// kill may leave behind. The whole game is played once, recording each save with the screen
// and state of that moment, then the program is started on saves chosen at random and must come
// back to exactly them.
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>

#include "game/hint.h"
#include "screen/units/hint_key.h"
#include "screen/units/journal.h"
#include "screen/units/keeper.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

const screen::KeepSettings kKeep{kRules, false};

// What a prompt leaves behind: the state that matters to the game from there on. A move being
// entered (a disk lifted) has no destination yet: what its log entry holds there is an earlier
// move's, and is written before anything reads it.
struct GameState {
  float en = 0, ids = 0;
  std::array<float, 4> bes{};
  std::vector<std::vector<float>> poles, log;
  bool operator==(const GameState&) const = default;
};
GameState StateNow(const Session& s) {
  GameState state{EN, IDS, BES, {}, {}};
  for (int pole = 1; pole <= 3; ++pole)
    state.poles.emplace_back(BJO[pole].begin(), BJO[pole].begin() + N(BES[pole]) + 1);
  for (int move = 1; move <= N(IDS); ++move)
    state.log.push_back({IDO[move][0], IDO[move][1], IDO[move][2]});
  if (AtDestinationPrompt(s) && !state.log.empty()) state.log.back()[1] = -1;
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
  void Replace(const std::string& file) override {
    file_ = file;
    ++replaced_;
    Record();
  }
  void Append(const std::string& bytes) override {
    if (!file_) throw std::logic_error("bytes added to no journal");
    *file_ += bytes;
    appended_ += bytes.size();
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
  int replaced_ = 0;          // whole journals given
  std::size_t appended_ = 0;  // bytes added to one

 private:
  void Record() {
    if (recording_ != nullptr)
      points_.push_back({file_, Snapshot(*recording_), StateNow(*recording_)});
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
        EXPECT_EQ(StateNow(s), point.state) << "point " << at;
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
  StartKept(*s, fresh, {kKeep.rules, true});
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

// Events as a journal holds them, written short: R or P and one ASCII character is a read or a
// poll of that key; any other byte stands as it is.
std::string Events(const std::string& written) {
  std::string events;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if ((written[i] == 'R' || written[i] == 'P') && i + 1 < written.size()) {
      screen::AppendEvent(
          events, {written[i] == 'R' ? screen::JournalEvent::kRead : screen::JournalEvent::kPolled,
                   written.substr(i + 1, 1), 0});
      ++i;
    } else {
      events += written[i];
    }
  }
  return events;
}

std::string Journal(const std::string& written) {
  return screen::JournalFile(kKeep.rules, {Events(written)});
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Keep, AJournalThatCannotComeBackStartsANewGameSetAsideAndSaidInOneLine) {
  const std::string good = KeptJournal("2131223");
  ASSERT_FALSE(good.empty());
  // A byte of the first prompt's chunk: more chunks follow, so no kill left it so.
  std::string flipped = good;
  flipped[screen::JournalHeader(kKeep.rules).size() + 2] ^= 0x04;
  std::string first_form = ReadFile(std::string(SOURCE_DIR) + "/tests/game/journals/first-form");
  ASSERT_FALSE(first_form.empty());
  first_form[first_form.size() / 2] ^= 0x01;
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"torn in its header", good.substr(0, 10)},
      {"a byte changed", flipped},
      {"a byte of a journal of the first form changed", first_form},
      {"empty", ""},
      {"other rules", screen::JournalFile("karometteran 0", {Events("R2")})},
      {"a form to come", "karometteran journal 3 karometteran 1\n" + good.substr(good.find('\n'))},
      {"a count beyond any game", Journal("R5E\xFF\xFF\xFF\xFF\x0F")},
      {"longer than any game kept", Journal("R5E\x80\x80\x80\x08")},
      {"a record of no known kind", Journal("R2Q1")},
      {"a key cut short", Journal("R2R\x05"
                                  "12")},
      {"a poll where the game reads", Journal("R2P1")},
      {"a read where the game polls", Journal("R2R1R2R5R1")},
      {"an end inside a pause", Journal("R2R1R2R5P ")},
      {"keys after the game's end", Journal("R2R9R1")},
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

TEST(Keep, WhatTheHeaderSaysReachesTheTerminalQuotedAndBounded) {
  MemoryStore store;
  store.file_ = screen::JournalFile("\x1b]0;owned\x07" + std::string(90, 'x'), {Events("R2")});
  Session s;
  ::testing::internal::CaptureStderr();
  StartKept(s, store);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  EXPECT_NE(said.find("'\\x1b]0;owned\\x07xxx"), std::string::npos) << said;
  EXPECT_LT(said.size(), 400u) << said;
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

// Plays the keys, each element typed in one go or, when it is one key of several bytes, pressed;
// then starts again on what was kept, which must show the same screen and state, unheard.
void ExpectComesBack(const std::vector<std::string>& keys, const std::string& what) {
  MemoryStore store;
  Screen then;
  GameState state;
  {
    Session s;
    StartKept(s, store);
    for (const std::string& key : keys) {
      if (key.size() > 1 && key[0] == '!') {
        s.Press(key.substr(1));
      } else {
        s.Type(key);
      }
    }
    ASSERT_TRUE(s.waiting()) << what;
    then = Snapshot(s);
    state = StateNow(s);
  }
  ASSERT_TRUE(store.file_.has_value()) << what;
  ::testing::internal::CaptureStderr();
  Session s;
  StartKept(s, store);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.empty()) << what << ": " << said;
  EXPECT_TRUE(store.aside_.empty()) << what;
  EXPECT_TRUE(Snapshot(s) == then) << what << ": row 3 shows '" << s.Row(3) << "'";
  EXPECT_EQ(StateNow(s), state) << what;
  EXPECT_EQ(s.beeps(), 0) << what;
}

TEST(Keep, EveryKeyTheProgramCanBeGivenComesBack) {
  // A key is pressed as it comes ("!" and its bytes): whatever a keyboard, an input method or
  // a page can hand the program, at the count prompt, at both move prompts and in a replay.
  const std::vector<std::string> odd = {
      "!\xEF\xBF\xBD",              // U+FFFD, what malformed text becomes
      "!\xED\xA0\x80",              // a lone surrogate, as bytes
      "!\xFF\xFE",                  // no UTF-8 at all
      "!\x01",                      // a control character
      "!\xEF\xBC\x91",              // a full-width digit as it is
      "!" + std::string(300, '7'),  // far longer than one character
  };
  for (const std::string& key : odd) {
    ExpectComesBack({key, "2", key, "1", key, "3", "5", key, "!\r"}, "the key " + key.substr(1, 8));
  }
}

TEST(Keep, AKeyPastAnyKeyboardsStopsTheKeepingButNeverTheReading) {
  MemoryStore store;
  Screen before;
  {
    Session s;
    StartKept(s, store);
    s.Type("213");
    before = Snapshot(s);
    ::testing::internal::CaptureStderr();
    s.Press(std::string(screen::kMaxKeyBytes + 1, '1'));
    s.Type("23");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("grown past what can be kept"), std::string::npos) << said;
  }
  ASSERT_TRUE(store.file_.has_value());
  EXPECT_EQ(screen::ReadJournal(*store.file_, kKeep.rules).verdict, screen::JournalRead::kGood);
  Session s;
  StartKept(s, store);
  EXPECT_TRUE(Snapshot(s) == before);
  EXPECT_TRUE(store.aside_.empty());
}

TEST(Keep, AKillWhileAPromptIsWrittenLosesThatPromptAlone) {
  MemoryStore store;
  Screen before;
  GameState state;
  {
    Session s;
    StartKept(s, store);
    s.Type("21323");
    before = Snapshot(s);
    state = StateNow(s);
    s.Type("1");
  }
  ASSERT_TRUE(store.file_.has_value());
  const std::string whole = *store.file_;
  // Cut anywhere in the last prompt's chunk, or its bytes never reached the disk (zeros).
  for (const std::string& torn :
       {whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() - 5),
        whole.substr(0, whole.size() - 7),
        whole.substr(0, whole.size() - 8) + std::string(8, '\0')}) {
    MemoryStore cut;
    cut.file_ = torn;
    {
      Session s;
      StartKept(s, cut);
      EXPECT_TRUE(Snapshot(s) == before) << "cut to " << torn.size() << " of " << whole.size();
      EXPECT_EQ(StateNow(s), state);
      EXPECT_TRUE(cut.aside_.empty());
      // What follows is kept on a journal written sound again.
      s.Type("1");
    }
    EXPECT_EQ(cut.file_, whole) << "cut to " << torn.size();
  }
}

TEST(Keep, EachPromptAddsOnlyWhatCameSinceTheLastOne) {
  MemoryStore store;
  Session s;
  StartKept(s, store);
  s.Type("5");
  std::vector<std::size_t> added;
  for (int round = 0; round < 200; ++round) {
    const std::size_t before = store.appended_;
    s.Type("1221");
    added.push_back(store.appended_ - before);
  }
  EXPECT_EQ(store.replaced_, 1) << "the journal was written whole again";
  EXPECT_EQ(added.front(), added.back());
  EXPECT_LE(added.back(), 4u * 12) << "bytes for four prompts";
  EXPECT_EQ(IDS, 400);
}

TEST(Keep, AFloodOfKeysThatChangeNothingCostsTheJournalABoundedLength) {
  MemoryStore store;
  {
    Session s;
    StartKept(s, store);
    s.Type(std::string(2000, 'x'));  // refused counts
    s.Type("2");
    s.Type(std::string(2000, 'x'));  // ignored at the source prompt
    s.Type("1");
    s.Type(std::string(2000, '1'));  // refused destinations: pole 1 is the source
    s.Type("3");
  }
  ASSERT_TRUE(store.file_.has_value());
  EXPECT_LT(store.file_->size(), 400u);
  ExpectComesBack({std::string(2000, 'x'), "2", std::string(2000, 'x'), "13"}, "the flood");
}

TEST(Keep, ANewDealOrEveryMoveTakenBackBeginsTheJournalAfresh) {
  const std::string dealt = KeptJournal("3");
  for (const char* keys : {"313237", "3132366"}) {
    EXPECT_EQ(KeptJournal(keys), dealt) << keys;
  }
  EXPECT_NE(KeptJournal("31323"), dealt);
  ExpectComesBack({"313237", "13"}, "after a new deal");
}

TEST(Keep, ALongGameComesBackExactlyAsItWasPlayed) {
  // Played back unseen, the screen is drawn by other paths than the live game's (nothing
  // tracked, nothing shown): through a replay, refusals, put-backs, undos, full-width digits,
  // keys that are no digit and past the log's 500th row, it must end as the live game did.
  std::mt19937 random(29);
  const std::vector<std::string> any = {"1", "2", "3", "0", "4", "6", "x", "２", " ", "\r"};
  MemoryStore store;
  Screen then;
  GameState state;
  int column = 0, row = 0, colour = 0;
  {
    Session s;
    StartKept(s, store);
    s.Type("313125");
    for (int i = 0; i < 3000; ++i)
      s.Type(any[random() % any.size()]);
    s.Type("0");  // a lifted disk put back
    for (int move = 0; move < 600; ++move) {
      const Position now = Current();
      for (const char* pair : {"12", "21", "13", "31", "23", "32"}) {
        if (Allowed(now, pair[0] - '0', pair[1] - '0')) {
          s.Type(pair);
          break;
        }
      }
    }
    ASSERT_TRUE(s.waiting());
    ASSERT_GT(IDS, 500) << "the game is shorter than the log's first rows";
    then = Snapshot(s);
    state = StateNow(s);
    column = s.model().column();
    row = s.model().row();
    colour = s.model().colour();
  }
  Session s;
  StartKept(s, store);
  ASSERT_TRUE(s.waiting());
  EXPECT_TRUE(store.aside_.empty());
  EXPECT_TRUE(Snapshot(s) == then) << "row 3 shows '" << s.Row(3) << "'";
  EXPECT_EQ(StateNow(s), state);
  EXPECT_EQ(s.model().column(), column);
  EXPECT_EQ(s.model().row(), row);
  EXPECT_EQ(s.model().colour(), colour);
  EXPECT_EQ(s.beeps(), 0);
}

TEST(Keep, JournalsOfEveryEarlierFormComeBack) {
  // Written by the first version of each form, with the keys that wrote them.
  struct Case {
    const char* file;
    std::vector<std::string> keys;
  };
  const std::vector<std::string> game = {"x",  "3",  "13",   "12", "1",   "0", "4",  "5", "6",
                                         "23", "5 ", "x\r ", "31", "5\r", "6", "13", "21"};
  for (const Case& c : {Case{"first-form", game}, Case{"second-form", game}}) {
    Screen then;
    GameState state;
    {
      Session s;
      s.Start($BAS_MAIN);
      for (const std::string& keys : c.keys)
        s.Type(keys);
      then = Snapshot(s);
      state = StateNow(s);
    }
    MemoryStore store;
    store.file_ = ReadFile(std::string(SOURCE_DIR) + "/tests/game/journals/" + c.file);
    ASSERT_FALSE(store.file_->empty()) << c.file;
    Session s;
    StartKept(s, store);
    EXPECT_TRUE(store.aside_.empty()) << c.file;
    EXPECT_TRUE(Snapshot(s) == then) << c.file << ": row 3 shows '" << s.Row(3) << "'";
    EXPECT_EQ(StateNow(s), state) << c.file;
    // Kept on in this version's form from here.
    s.Type("1");
    EXPECT_EQ(store.file_->rfind(screen::JournalHeader(kKeep.rules), 0), 0u) << c.file;
  }
}

}  // namespace
}  // namespace game_test
