// The composed picture as a window shows it: RGB agrees with the colour numbers everywhere, and
// the runtime leaves room for the small threads that SDL starts (the beep's audio thread).
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/model.h"

namespace screen {
namespace {

// Every colour in the graphics at every phase of a 16-pixel group, text of every colour over
// it, half- and full-width, up to the last column and row.
std::unique_ptr<Model> Patchwork() {
  auto m = std::make_unique<Model>();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      m->FillBox(x, y, x, y, static_cast<std::uint8_t>((x * 7 + y * 3 + x / 16) % 16));
  }
  for (int row = 0; row < kRows; ++row) {
    m->Locate(row % 3, row);
    m->SetColour(static_cast<std::uint8_t>(15 - row % 16));
    m->PutText("円盤の数を入力して！ABCxyz@#?" + std::string(row % 2 ? "　／" : "|=="));
    m->Locate(kColumns - 2, row);
    m->PutText("移");
  }
  return m;
}

TEST(Compose, RgbAndRgbaAreThePaletteOfTheColourNumbersAtEveryPixel) {
  const auto m = Patchwork();
  std::vector<std::uint8_t> numbers(kWidth * kHeight);
  std::vector<std::uint32_t> rgb(kWidth * kHeight, 0x12345678);
  std::vector<std::uint8_t> rgba(kWidth * kHeight * 4, 0x5A);
  m->Compose(numbers.data());
  m->ComposeRgb(rgb.data());
  m->ComposeRgba(rgba.data());
  int wrong = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const std::uint32_t want = 0xFF000000u | kPalette[numbers[i]];
    if (rgb[i] != want && ++wrong <= 5) {
      ADD_FAILURE() << "pixel (" << i % kWidth << "," << i / kWidth << "): " << std::hex << rgb[i]
                    << " instead of " << want;
    }
    // A canvas's bytes: R, G, B, A.
    const std::uint8_t* bytes = &rgba[4 * i];
    const std::uint32_t got = bytes[3] << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
    if (got != want && ++wrong <= 5) {
      ADD_FAILURE() << "RGBA pixel (" << i % kWidth << "," << i / kWidth << "): " << std::hex << got
                    << " instead of " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
  // And both agree with the pixel-by-pixel reading the tests use.
  for (int y = 0; y < kHeight; y += 7) {
    for (int x = 0; x < kWidth; x += 3)
      ASSERT_EQ(numbers[y * kWidth + x], m->ComposedPixel(x, y)) << x << "," << y;
  }
}

// A backend presents what the model marked changed: the generation must move and a tile be
// marked for every change, and neither for a rewrite of what is there (a refused key blanks an
// already blank field).
TEST(Compose, GenerationMovesOnChangesOnlyNotOnRewrites) {
  struct Case {
    const char* name;
    void (*act)(Model&);
    bool changes;
  };
  const Case cases[] = {
      {"same box again", [](Model& m) { m.FillBox(10, 10, 60, 30, 9); }, false},
      {"box of another colour", [](Model& m) { m.FillBox(10, 10, 60, 30, 3); }, true},
      {"one pixel differs", [](Model& m) { m.FillBox(60, 30, 61, 30, 9); }, true},
      {"box clipped away", [](Model& m) { m.FillBox(700, 0, 800, 10, 3); }, false},
      {"same text again",
       [](Model& m) {
         m.Locate(5, 2);
         m.SetColour(0);
         m.PutText("移動A");
       },
       false},
      {"spaces over spaces",
       [](Model& m) {
         m.Locate(40, 9);
         m.PutText("     ");
       },
       false},
      {"same text, other colour",
       [](Model& m) {
         m.Locate(5, 2);
         m.SetColour(1);
         m.PutText("移動A");
       },
       true},
      {"half of a wide character overwritten",
       [](Model& m) {
         m.Locate(6, 2);
         m.SetColour(0);
         m.PutText(" ");
       },
       true},
      {"a space after the text",
       [](Model& m) {
         m.Locate(10, 2);
         m.PutText(" ");
       },
       false},
  };
  for (const Case& c : cases) {
    Model m;
    m.FillBox(10, 10, 60, 30, 9);
    m.Locate(5, 2);
    m.SetColour(0);
    m.PutText("移動A");
    const std::uint64_t before = m.generation();
    m.TakeChanged();
    c.act(m);
    EXPECT_EQ(m.generation() != before, c.changes) << c.name;
    EXPECT_EQ(m.changed().any(), c.changes) << c.name;
  }
}

// SDL starts its audio thread with a 64 KiB stack. Every thread also carries the program's
// thread-local storage, so a large thread-local buffer in the runtime makes that thread fail
// to start and every beep silent.
TEST(Compose, LeavesRoomForA64KiBThreadAfterComposing) {
  const auto m = Patchwork();
  std::vector<std::uint32_t> rgb(kWidth * kHeight);
  m->ComposeRgb(rgb.data());
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attr, [](void*) -> void* { return nullptr; }, nullptr);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(started, 0) << "a thread with a 64 KiB stack could not start";
  pthread_join(thread, nullptr);
}

}  // namespace
}  // namespace screen
