// The sharp scaling: crisp pixels with at most one blended pixel at each edge, every pixel's
// centre in its own colour, exact at whole multiples, and a part scaled alone the same as the
// whole picture scaled.
#include "screen/units/sharp_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/model.h"

namespace screen {
namespace {

using Pixels = std::vector<std::uint32_t>;

// Neighbours always differ, in every channel: the hardest picture for crispness.
std::uint32_t Colour(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 11) % 256) << 16 |
         static_cast<std::uint32_t>((x * 5 + y * 71 + 128) % 256) << 8 |
         static_cast<std::uint32_t>(((x ^ y) * 29) % 256);
}

Pixels Picture(std::uint32_t (*colour)(int, int)) {
  Pixels p(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      p[y * kWidth + x] = colour(x, y);
  return p;
}

Pixels ScaleAll(const Pixels& picture, const Placement& place) {
  SharpScaler scaler;
  scaler.Prepare(place);
  Pixels out(static_cast<std::size_t>(place.rect.w) * place.rect.h, 0);
  const Rect part =
      scaler.Scale(picture.data(), Rect{0, 0, kWidth, kHeight}, out.data(), place.rect.w);
  EXPECT_EQ(part, (Rect{0, 0, place.rect.w, place.rect.h}));
  return out;
}

// Places of the sharp scaling: full screens, odd windows, dense displays.
const int kPlaces[][2] = {{1366, 768}, {1920, 1080}, {1279, 800},  {700, 1000},
                          {641, 401},  {1600, 1000}, {2732, 1536}, {3840, 2160}};

TEST(SharpScale, EveryPixelsCentreKeepsItsColour) {
  const Pixels picture = Picture(Colour);
  for (const auto& size : kPlaces) {
    const Placement place = PlacePicture(size[0], size[1]);
    ASSERT_EQ(place.filter(), Filter::kSharp);
    const Pixels out = ScaleAll(picture, place);
    const int w = place.rect.w, h = place.rect.h;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The pixel of the place that holds the centre of (x, y).
        const int ox = static_cast<int>((2 * x + 1) * std::int64_t{w} / (2 * kWidth));
        const int oy = static_cast<int>((2 * y + 1) * std::int64_t{h} / (2 * kHeight));
        if (out[oy * w + ox] != Colour(x, y) && ++wrong <= 3) {
          ADD_FAILURE() << w << "x" << h << ": the centre of " << x << "," << y << " at " << ox
                        << "," << oy << " is " << std::hex << out[oy * w + ox] << ", not "
                        << Colour(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

// Along each axis, with stripes one pixel wide: every pixel of the place is one stripe's colour
// or a mix of two neighbours, each stripe shows, and each edge has at most one mixed pixel.
TEST(SharpScale, EachEdgeHasAtMostOneBlendedPixel) {
  const auto across = [](int x, int) { return Colour(x, 0); };
  const auto down = [](int, int y) { return Colour(0, y); };
  const Pixels columns = Picture(across), rows = Picture(down);
  for (const auto& size : kPlaces) {
    const Placement place = PlacePicture(size[0], size[1]);
    const int w = place.rect.w, h = place.rect.h;
    for (const bool horizontal : {true, false}) {
      const Pixels out = ScaleAll(horizontal ? columns : rows, place);
      const int n = horizontal ? w : h, source = horizontal ? kWidth : kHeight;
      const auto at = [&](int i) { return horizontal ? out[h / 2 * w + i] : out[i * w + w / 2]; };
      const auto stripe = [&](int s) { return horizontal ? Colour(s, 0) : Colour(0, s); };
      std::vector<int> pure(source, 0), mixed(source, 0);  // mixed[s]: between s and s + 1
      int s = 0;
      for (int i = 0; i < n; ++i) {
        while (s + 1 < source && at(i) != stripe(s) && (at(i) == stripe(s + 1) || mixed[s] > 0))
          ++s;
        if (at(i) == stripe(s)) {
          ++pure[s];
        } else {
          ++mixed[s];
        }
      }
      const std::string what =
          std::to_string(w) + "x" + std::to_string(h) + (horizontal ? " across" : " down");
      for (int t = 0; t < source; ++t) {
        ASSERT_GE(pure[t], 1) << what << ": stripe " << t << " lost";
        ASSERT_LE(mixed[t], 1) << what << ": " << mixed[t] << " mixed pixels after stripe " << t;
      }
      ASSERT_EQ(s, source - 1) << what << ": the stripes out of order";
    }
  }
}

TEST(SharpScale, AtAWholeMultipleItIsTheExactEnlargement) {
  const Pixels picture = Picture(Colour);
  for (const int scale : {1, 2, 3}) {
    const Placement place = PlacePicture(kWidth * scale, kHeight * scale);
    const Pixels out = ScaleAll(picture, place);
    for (int y = 0; y < kHeight * scale; ++y)
      for (int x = 0; x < kWidth * scale; ++x)
        ASSERT_EQ(out[y * kWidth * scale + x], Colour(x / scale, y / scale))
            << "scale " << scale << " at " << x << "," << y;
  }
}

TEST(SharpScale, SmallerThanThePictureItShrinksSmoothly) {
  // Black and white columns at half size: every pixel the even mix of a pair.
  const Pixels picture = Picture([](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; });
  const Pixels out = ScaleAll(picture, PlacePicture(320, 200));
  for (const std::uint32_t pixel : out)
    ASSERT_EQ(pixel, 0xFF808080u);
}

// A changed part scaled alone into the last picture's scaling gives the new picture's.
TEST(SharpScale, APartScaledAloneMatchesTheWholePicture) {
  const Pixels before = Picture(Colour);
  const Rect parts[] = {{0, 0, 64, 16}, {576, 384, 64, 16}, {128, 192, 192, 32}, {64, 0, 64, 400}};
  for (const auto& size : {kPlaces[0], kPlaces[3], kPlaces[4]}) {
    const Placement place = PlacePicture(size[0], size[1]);
    for (const Rect& part : parts) {
      Pixels after = before;
      for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x)
          after[y * kWidth + x] = ~after[y * kWidth + x] | 0xFF000000u;
      Pixels out = ScaleAll(before, place);
      SharpScaler scaler;
      scaler.Prepare(place);
      const Rect reach = scaler.Scale(after.data(), part, out.data(), place.rect.w);
      EXPECT_EQ(reach, scaler.Reach(part));
      EXPECT_TRUE(out == ScaleAll(after, place))
          << place.rect.w << "x" << place.rect.h << ", part at " << part.x << "," << part.y;
    }
  }
}

}  // namespace
}  // namespace screen
