// The game run with no window and no test session: it draws its first prompt and ends there,
// as when a session's keys run out, instead of waiting for ever.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace {

TEST(NoBackend, TheGameEndsAtItsFirstPrompt) {
  ASSERT_EQ(screen::InstalledBackend(), nullptr);
  screen::TheModel().Reset();
  EXPECT_THROW($BAS_MAIN(), screen::ProgramEnd);
  bool prompted = false;
  for (int row = 0; row < screen::kRows; ++row)
    prompted =
        prompted || screen::TheModel().RowText(row).find("円盤の数を入力して") != std::string::npos;
  EXPECT_TRUE(prompted);
}

}  // namespace
