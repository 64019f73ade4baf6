// The beep's flash in the window, on SDL's dummy video driver (no display): the frame turns the
// surround and the picture's margin white and nothing else, stays whole over tiles drawn while
// it shows, and when it ends leaves exactly what a whole new picture would show; coming and
// going, it draws the frame alone, never the whole picture again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "screen/model.h"
#include "screen/sdl/video.h"
#include "screen/units/placement.h"
#include "screen/units/status.h"

namespace screen {
namespace {

struct Case {
  const char* name;
  int width, height;
  bool whole;  // whole multiples only (F10)
};

// Sizes with a surround on one side and on all of them, at whole and sharp scales.
const Case kCases[] = {
    {"whole-scale-no-surround", 1280, 800, false},
    {"sharp-scale-bands-above-and-below", 1000, 700, false},
    {"sharp-scale-bands-beside", 1100, 600, false},
    {"whole-multiples-centred-on-black", 1100, 900, true},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

class Flash : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A margin that is no single colour: its pixels must come back as they were.
    model_.FillBox(0, 0, kWidth - 1, kHeight - 1, 9);
    model_.FillBox(0, 0, 40, 20, 4);
    model_.FillBox(600, 380, kWidth - 1, kHeight - 1, 2);
    model_.FillBox(1, 100, 1, 300, 14);
    StartSettings settings;
    settings.integer = GetParam().whole;
    std::string error;
    ASSERT_TRUE(video_.Open("flash", settings, error)) << error;
    window_ = TheWindow();
    ASSERT_NE(window_, nullptr);
    SDL_SetWindowSize(window_, GetParam().width, GetParam().height);
    video_.Damage();
    video_.Present();
    surface_ = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface_, nullptr);
    ASSERT_EQ(surface_->w, GetParam().width);
    ASSERT_EQ(surface_->h, GetParam().height);
    ASSERT_EQ(surface_->format->BytesPerPixel, 4);
    place_ = PlacePicture(surface_->w, surface_->h, GetParam().whole ? Fit::kWhole : Fit::kFill);
  }

  std::uint32_t& At(int x, int y) {
    return static_cast<std::uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
  }
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x)
        all.push_back(At(x, y) & 0xFFFFFF);
    return all;
  }
  // Whether a window pixel is the frame's: off the picture, or within its margin as shown.
  bool InFrame(int x, int y) const {
    const Rect& p = place_.rect;
    const int across = std::max(1, p.w * kFlashMargin / kWidth);
    const int down = std::max(1, p.h * kFlashMargin / kHeight);
    return x < p.x + across || x >= p.x + p.w - across || y < p.y + down || y >= p.y + p.h - down;
  }
  // A pixel of the picture's inside that no present of the frame may touch: a whole new
  // picture would.
  void Mark() { At(place_.rect.x + place_.rect.w / 2, place_.rect.y + place_.rect.h / 2) = kMark; }
  bool Marked() {
    return (At(place_.rect.x + place_.rect.w / 2, place_.rect.y + place_.rect.h / 2) & 0xFFFFFF) ==
           kMark;
  }

  static constexpr std::uint32_t kMark = 0x123456;
  Model model_;
  SdlVideo video_{model_};
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  Placement place_;
};

TEST_P(Flash, ComesAndGoesAsTheFrameAlone) {
  const std::uint32_t white = kPalette[kFlashColour];
  const std::vector<std::uint32_t> before = Pixels();
  Mark();

  video_.Flash(true);
  ASSERT_TRUE(video_.NeedsPresent());
  video_.Present();
  EXPECT_TRUE(Marked()) << "the flash drew the whole picture again";
  int wrong = 0;
  for (int y = 0; y < surface_->h; ++y) {
    for (int x = 0; x < surface_->w; ++x) {
      const std::uint32_t want = InFrame(x, y) ? white : before[y * surface_->w + x];
      if ((At(x, y) & 0xFFFFFF) != want &&
          !(x == place_.rect.x + place_.rect.w / 2 && y == place_.rect.y + place_.rect.h / 2)) {
        if (++wrong <= 5)
          ADD_FAILURE() << "with the flash, pixel (" << x << ", " << y << ") is " << std::hex
                        << (At(x, y) & 0xFFFFFF) << ", not " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);

  // A beep while it shows: nothing to present.
  video_.Flash(true);
  EXPECT_FALSE(video_.NeedsPresent());

  // Tiles drawn in the margin while it shows: the frame stays whole over them.
  model_.FillBox(0, 0, 60, 30, 12);
  video_.Present();
  for (int y = 0; y < surface_->h; ++y) {
    for (int x = 0; x < surface_->w; ++x) {
      if (InFrame(x, y)) {
        ASSERT_EQ(At(x, y) & 0xFFFFFF, white)
            << "pixel (" << x << ", " << y << ") of the frame, under tiles drawn while it shows";
      }
    }
  }

  // It ends: what a whole new picture shows, but for the mark it never drew over.
  video_.Flash(false);
  video_.Present();
  EXPECT_TRUE(Marked()) << "the flash's end drew the whole picture again";
  std::vector<std::uint32_t> after = Pixels();
  video_.Damage();
  video_.Present();
  const std::vector<std::uint32_t> whole = Pixels();
  after[(place_.rect.y + place_.rect.h / 2) * surface_->w + place_.rect.x + place_.rect.w / 2] =
      whole[(place_.rect.y + place_.rect.h / 2) * surface_->w + place_.rect.x + place_.rect.w / 2];
  wrong = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] != whole[i] && ++wrong <= 5) {
      ADD_FAILURE() << "after the flash, pixel (" << i % surface_->w << ", " << i / surface_->w
                    << ") is " << std::hex << after[i] << ", a whole picture shows " << whole[i];
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Flash, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
});

}  // namespace
}  // namespace screen
