#include "screen/model.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(Model, Placeholder) {
  Model m;
  EXPECT_EQ(m.RowText(0), "");
}

}  // namespace
}  // namespace screen
