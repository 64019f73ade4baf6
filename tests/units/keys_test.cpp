// The key table: what each key of the keyboard types, and the keypad digit that comes twice.
#include "screen/units/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/units/hint_key.h"
#include "screen/units/journal.h"

namespace screen {
namespace {

using Keys = std::vector<std::string>;

TEST(KeyTable, EachKeyThatIsNoTextTypesItsKeyOrActsOnTheWindow) {
  struct Case {
    KeyName name;
    std::string key;
  };
  const Case cases[] = {
      {KeyName::kReturn, "\r"},   {KeyName::kReturn2, "\r"},   {KeyName::kKeypadEnter, "\r"},
      {KeyName::kKeypad0, "0"},   {KeyName::kKeypad1, "1"},    {KeyName::kKeypad5, "5"},
      {KeyName::kKeypad9, "9"},   {KeyName::kBackspace, "\b"}, {KeyName::kTab, "\t"},
      {KeyName::kEscape, "\x1b"}, {KeyName::kOther, ""},
  };
  for (const Case& c : cases) {
    KeyTranslator translator;
    for (bool repeat : {false, true}) {
      const KeyPress press = translator.Press(c.name, repeat);
      EXPECT_EQ(press.key, c.key) << static_cast<int>(c.name);
      EXPECT_EQ(press.action, WindowAction::kNone);
    }
  }
  // F11 toggles full screen, F10 whole multiples, once a press however long it is held, and
  // neither types a key.
  const std::pair<KeyName, WindowAction> toggles[] = {
      {KeyName::kF11, WindowAction::kToggleFullScreen},
      {KeyName::kF10, WindowAction::kToggleWholeScale}};
  for (const auto& [name, action] : toggles) {
    KeyTranslator translator;
    EXPECT_EQ(translator.Press(name, false).action, action);
    EXPECT_EQ(translator.Press(name, true).action, WindowAction::kNone);
    EXPECT_EQ(translator.Press(name, false).key, "");
  }
}

// Whatever a row's press types comes back in a kept game as it was typed. The page's names are
// each one key's.
TEST(KeyTable, EveryKeyAPressTypesComesBackFromAKeptGame) {
  std::set<std::string> page_names;
  for (const KeyRow& row : kKeyTable) {
    const int number = static_cast<int>(row.name);
    KeyTranslator translator;
    std::string key = translator.Press(row.name, false).key;
    if (row.use == KeyUse::kByPlace) key = translator.Text("&").at(0);  // its place's digit
    // The hint key's entry becomes the hint's key where a read takes it.
    if (row.use == KeyUse::kHint) {
      EXPECT_TRUE(IsHintEntry(key)) << "row " << number;
    }
    if (!key.empty()) {
      std::string events;
      AppendEvent(events, JournalEvent{JournalEvent::kRead, key, 0});
      const JournalRead read = ReadJournal(JournalFile("v", {events}), "v");
      ASSERT_EQ(read.verdict, JournalRead::kGood) << "row " << number << ": " << read.why;
      ASSERT_EQ(read.events.size(), 1u) << "row " << number;
      EXPECT_EQ(read.events[0].key, key) << "row " << number;
    }
    if (row.page_name != nullptr) {
      EXPECT_TRUE(page_names.insert(row.page_name).second) << row.page_name << " names two keys";
    }
  }
  EXPECT_EQ(KeyRowAt(-1), nullptr);
  EXPECT_EQ(KeyRowAt(static_cast<int>(std::size(kKeyTable))), nullptr);
  EXPECT_EQ(KeyRowAt(static_cast<int>(KeyName::kF10))->name, KeyName::kF10);
}

TEST(KeyTable, TextGivesOneKeyACharacterWithFullWidthDigitsAsDigits) {
  KeyTranslator translator;
  EXPECT_EQ(translator.Text("a"), Keys{"a"});
  EXPECT_EQ(translator.Text("１２ｘ"), (Keys{"1", "2", "ｘ"}));
  EXPECT_EQ(translator.Text(" "), Keys{" "});
}

TEST(KeyTable, AKeypadDigitCountsOnceWhenItsTextFollowsItsPress) {
  KeyTranslator translator;
  // NumLock on: the press, then the same digit as text.
  EXPECT_EQ(translator.Press(KeyName::kKeypad3, false).key, "3");
  EXPECT_EQ(translator.Text("3"), Keys{});
  // Only the very next text is its echo: a 3 typed after it counts.
  EXPECT_EQ(translator.Text("3"), Keys{"3"});
  // Another text after the press is no echo.
  EXPECT_EQ(translator.Press(KeyName::kKeypad3, false).key, "3");
  EXPECT_EQ(translator.Text("4"), Keys{"4"});
  // An event between the press and the text: the text is typed anew.
  EXPECT_EQ(translator.Press(KeyName::kKeypad7, false).key, "7");
  translator.Other();
  EXPECT_EQ(translator.Text("7"), Keys{"7"});
  // Another press between them, too.
  EXPECT_EQ(translator.Press(KeyName::kKeypad7, false).key, "7");
  EXPECT_EQ(translator.Press(KeyName::kOther, false).key, "");
  EXPECT_EQ(translator.Text("7"), Keys{"7"});
}

// One press of each main-row key and the text the layout gives for it, in a row: what the
// program takes from them.
Keys TypeRow(KeyTranslator& translator, const std::vector<std::pair<KeyName, std::string>>& row) {
  Keys typed;
  for (const auto& [name, text] : row) {
    const KeyPress press = translator.Press(name, false);
    if (!press.key.empty()) typed.push_back(press.key);
    if (!text.empty())
      for (const std::string& key : translator.Text(text))
        typed.push_back(key);
  }
  return typed;
}

TEST(KeyTable, TheMainRowsDigitKeysAreTheirDigitsOnEveryLayout) {
  const KeyName row[] = {KeyName::kDigit1, KeyName::kDigit2, KeyName::kDigit3, KeyName::kDigit4,
                         KeyName::kDigit5, KeyName::kDigit6, KeyName::kDigit7, KeyName::kDigit8,
                         KeyName::kDigit9, KeyName::kDigit0};
  const Keys digits{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  struct Layout {
    const char* name;
    Keys texts;  // what the row types, key by key
    Keys typed;  // what the program takes
  };
  const Layout layouts[] = {
      {"us, de, jp", digits, digits},
      {"fr unshifted", {"&", "é", "\"", "'", "(", "-", "è", "_", "ç", "à"}, digits},
      {"fr shifted", digits, digits},
      {"us shifted", {"!", "@", "#", "$", "%", "^", "&", "*", "(", ")"}, digits},
      {"full-width through an input method",
       {"１", "２", "３", "４", "５", "６", "７", "８", "９", "０"},
       digits},
      // A layout whose row types other digits than its places (a programmer's Dvorak,
      // shifted): what it types wins.
      {"other digits",
       {"7", "5", "3", "1", "9", "0", "2", "4", "6", "8"},
       {"7", "5", "3", "1", "9", "0", "2", "4", "6", "8"}},
  };
  for (const Layout& layout : layouts) {
    std::vector<std::pair<KeyName, std::string>> presses;
    for (int i = 0; i < 10; ++i)
      presses.emplace_back(row[i], layout.texts[i]);
    KeyTranslator translator;
    EXPECT_EQ(TypeRow(translator, presses), layout.typed) << layout.name;
  }
}

TEST(KeyTable, AMainRowKeyTakesOnlyTheTextRightAfterItsPress) {
  KeyTranslator translator;
  // No text at all (an input method composing takes the key): nothing, and the character it
  // commits later arrives once, as itself.
  EXPECT_EQ(translator.Press(KeyName::kDigit3, false).key, "");
  EXPECT_EQ(translator.Press(KeyName::kOther, false).key, "");
  EXPECT_EQ(translator.Text("&"), Keys{"&"});
  EXPECT_EQ(translator.Press(KeyName::kDigit3, false).key, "");
  translator.Other();
  EXPECT_EQ(translator.Text("３"), Keys{"3"});
  // Several characters at once are an input method's commit: kept as they are.
  translator.Press(KeyName::kDigit3, false);
  EXPECT_EQ(translator.Text("あい"), (Keys{"あ", "い"}));
  // Only the first text after the press: the next & is an &.
  translator.Press(KeyName::kDigit1, false);
  EXPECT_EQ(translator.Text("&"), Keys{"1"});
  EXPECT_EQ(translator.Text("&"), Keys{"&"});
  // A held key repeats its press and its text.
  translator.Press(KeyName::kDigit2, false);
  EXPECT_EQ(translator.Text("é"), Keys{"2"});
  translator.Press(KeyName::kDigit2, true);
  EXPECT_EQ(translator.Text("é"), Keys{"2"});
}

}  // namespace
}  // namespace screen
