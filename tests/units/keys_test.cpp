// The key table: what each key of the keyboard types, and the keypad digit that comes twice.
#include "screen/units/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace screen
