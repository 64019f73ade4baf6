// Which backend the operations use: the null one while no other is live, and one at a time.
#include "screen/backend.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "screen/screen.h"
#include "screen/testing/testing.h"

namespace screen {
namespace {

void ReadForEver() {
  for (;;) {
    $PbCheckTrapMsg();
    $PfINPUT241(1);
  }
}

// The pause a space starts: polls until a space.
void PollForSpace() {
  do {
    $PbCheckTrapMsg();
  } while ($PfINKEY24() != " ");
}

TEST(NullBackend, WithNoWindowAndNoSessionAProgramWaitingForAKeyEnds) {
  ASSERT_EQ(InstalledBackend(), nullptr);
  EXPECT_THROW(ReadForEver(), ProgramEnd);
  EXPECT_THROW(PollForSpace(), ProgramEnd);
  // What needs no key goes on: a few polls give nothing, drawing draws, a beep is silent.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ($PfINKEY24(), "");
  TheModel().Reset();
  $PsWINDOW1(0, 0, 639, 399);
  $PsLINE(0, 0, screen::kAbsolute, 9, 9, 15, screen::kFilledBox);
  EXPECT_EQ(TheModel().GraphicsPixel(5, 5), 15);
  $PsBEEP();
}

void Prompt() {
  $PbCheckTrapMsg();
  $PsLOCATE(0, 0);
  $PsPRINT5("first", screen::kNewLine);
  for (;;) {
    $PbCheckTrapMsg();
    if ($PfINPUT241(1) == "q") $PsEND();
    $PsPRINT5("key", screen::kNewLine);
  }
}

TEST(NullBackend, ASecondSessionWhileOneIsLiveIsRefusedAndTheFirstGoesOn) {
  testing::Session first;
  first.Start(Prompt);
  ASSERT_TRUE(first.waiting());
  try {
    testing::Session second;
    ADD_FAILURE() << "a second session was installed";
  } catch (const std::logic_error& refused) {
    EXPECT_NE(std::string(refused.what()).find("one backend at a time"), std::string::npos)
        << refused.what();
  }
  // The first keeps its screen and its keys.
  EXPECT_EQ(first.Row(0).substr(0, 5), "first");
  first.Type("a");
  EXPECT_EQ(first.Row(1).substr(0, 3), "key");
  first.Type("q");
  EXPECT_TRUE(first.ended());
}

TEST(NullBackend, AfterASessionTheNullBackendIsBackAndAnotherSessionMayCome) {
  {
    testing::Session s;
    EXPECT_NE(InstalledBackend(), nullptr);
  }
  EXPECT_EQ(InstalledBackend(), nullptr);
  EXPECT_THROW(ReadForEver(), ProgramEnd);
  testing::Session again;
  again.Start(Prompt);
  again.Type("q");
  EXPECT_TRUE(again.ended());
}

}  // namespace
}  // namespace screen
