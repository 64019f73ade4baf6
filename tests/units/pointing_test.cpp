// The pointer as one more way to type keys: which picture pixel a point of a window or page
// shows, at any size and density; what a press, a release and a drag give each kind of read;
// where the cursor shows a hand.
#include "screen/units/pointing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen/model.h"

namespace screen {
namespace {

TEST(PicturePoint, EveryPixelOfAPlaceShowsOnePicturePixelInOrderAndNoneBesideIt) {
  struct Case {
    int width, height;  // the drawable, in device pixels
    Fit fit;
  };
  const Case cases[] = {
      {640, 400, Fit::kFill},
      {1280, 800, Fit::kFill},
      {1366, 768, Fit::kFill},
      {1366, 768, Fit::kWhole},
      {1920, 1080, Fit::kFill},
      // A phone at 2.625 device pixels a CSS pixel, portrait (412 by 915 CSS pixels less the
      // on-screen keys) and landscape.
      {1081, 2100, Fit::kFill},
      {2401, 900, Fit::kFill},
      {2401, 900, Fit::kWhole},
      {500, 300, Fit::kFill},  // smaller than the picture
  };
  for (const Case& c : cases) {
    const Rect place = PlacePicture(c.width, c.height, c.fit).rect;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " placed " +
                 std::to_string(place.w) + "x" + std::to_string(place.h) + "+" +
                 std::to_string(place.x) + "+" + std::to_string(place.y));
    // Along each axis: the device pixel before the place shows nothing, then the picture's
    // pixels from the first to the last in order, each at least once where the place is larger,
    // then nothing again.
    const auto walk = [&](const char* what, bool across) {
      const int start = across ? place.x : place.y;
      const int length = across ? place.w : place.h;
      const int picture = across ? kWidth : kHeight;
      int last = -1;
      for (int d = start - 1; d <= start + length; ++d) {
        int px = 0, py = 0;
        const bool on = across ? PicturePoint(place, d + 0.5, place.y + place.h / 2.0, px, py)
                               : PicturePoint(place, place.x + place.w / 2.0, d + 0.5, px, py);
        if (d < start || d >= start + length) {
          EXPECT_FALSE(on) << what << " " << d;
          continue;
        }
        ASSERT_TRUE(on) << what << " " << d;
        const int p = across ? px : py;
        if (d == start) {
          EXPECT_EQ(p, 0);
        }
        if (d == start + length - 1) {
          EXPECT_EQ(p, picture - 1);
        }
        EXPECT_TRUE(p == last || p == last + 1 || length < picture) << what << " " << d;
        EXPECT_GE(p, last);
        last = p;
      }
    };
    walk("device column", true);
    walk("device row", false);
  }
}

// Two prompts, read at (10, 1) and (10, 2), and a poll key.
PointerMap TwoPrompts() {
  PointerArea a{0, 0, 9, 9, "a"}, b{20, 0, 29, 9, "b"}, c{40, 0, 49, 9, "c"};
  a.starts_drag = b.starts_drag = true;
  PointerArea to_a = a, to_b = b;
  to_a.starts_drag = to_b.starts_drag = false;
  to_a.ends_drag = to_b.ends_drag = true;
  return PointerMap{{{10, 1, {a, b, c}}, {10, 2, {to_a, to_b, PointerArea{0, 20, 9, 29, "0"}}}},
                    " "};
}

TEST(Pointing, APressBecomesTheKeyOfWhatItHitAtTheReadThatTakesIt) {
  const auto model = std::make_unique<Model>();
  Pointing pointing;
  pointing.SetMap(TwoPrompts());
  struct Step {
    std::string what;
    std::string entry;  // a key, or an entry from Press or Release
    Reading reading;
    int row;  // the read's text position is (10, row)
    std::string key;
  };
  const auto press = [&](int x, int y) { return pointing.Press(true, x, y); };
  const auto release = [&](int x, int y) { return pointing.Release(true, x, y); };
  const Step steps[] = {
      {"a key is itself", "7", Reading::kWait, 1, "7"},
      {"the first pixel of an area", press(0, 0), Reading::kWait, 1, "a"},
      {"its release where it was pressed", release(0, 0), Reading::kWait, 2, ""},
      {"the last pixel of an area", press(29, 9), Reading::kWait, 1, "b"},
      {"its release off every area", release(35, 5), Reading::kWait, 2, ""},
      {"beside an area", press(30, 9), Reading::kWait, 1, ""},
      {"below an area", press(29, 10), Reading::kWait, 1, ""},
      {"beside the picture", pointing.Press(false, 0, 0), Reading::kWait, 1, ""},
      {"an area of the other prompt only", press(5, 25), Reading::kWait, 1, ""},
      {"the same point at the other prompt", press(5, 25), Reading::kWait, 2, "0"},
      {"a prompt with no table", press(0, 0), Reading::kWait, 3, ""},
      // A drag: the press types its key at one prompt, the release another at the next.
      {"a drag's press", press(5, 5), Reading::kWait, 1, "a"},
      {"its release on another area", release(25, 5), Reading::kWait, 2, "b"},
      {"a release with no drag", release(25, 5), Reading::kWait, 2, ""},
      {"a press that starts no drag", press(45, 5), Reading::kWait, 1, "c"},
      {"its release on an area that ends one", release(25, 5), Reading::kWait, 2, ""},
      {"a drag's press", press(25, 5), Reading::kWait, 1, "b"},
      {"a release that ends no drag", release(0, 25), Reading::kWait, 2, ""},
      {"a drag's press", press(25, 5), Reading::kWait, 1, "b"},
      {"a key between press and release", "1", Reading::kWait, 2, "1"},
      {"the release on its own key", release(25, 5), Reading::kWait, 2, ""},
      // A poll: a press anywhere is the poll key; its release nothing, and it ends a drag.
      {"a poll's press on nothing", press(35, 35), Reading::kPoll, 1, " "},
      {"a poll's press beside the picture", pointing.Press(false, 0, 0), Reading::kPoll, 1, " "},
      {"a poll's release", release(35, 35), Reading::kPoll, 1, ""},
      {"a drag's press", press(5, 5), Reading::kWait, 1, "a"},
      {"a poll's press", press(5, 5), Reading::kPoll, 1, " "},
      {"a release after the poll", release(25, 5), Reading::kWait, 2, ""},
      {"a key to a poll", "\r", Reading::kPoll, 1, "\r"},
      {"a broken entry", std::string(1, '\0'), Reading::kWait, 1, ""},
  };
  for (const Step& step : steps) {
    model->Locate(10, step.row);
    EXPECT_EQ(pointing.Take(step.entry, step.reading, *model), step.key) << step.what;
  }
}

TEST(Pointing, WithoutATableNothingIsQueued) {
  Pointing pointing;
  EXPECT_FALSE(pointing.active());
  EXPECT_EQ(pointing.Press(true, 5, 5), "");
  EXPECT_EQ(pointing.Release(true, 5, 5), "");
}

TEST(Pointing, TheCursorIsAHandWhereAPressActsAtTheReadTheProgramIsIn) {
  const auto model = std::make_unique<Model>();
  Pointing pointing;
  pointing.SetMap(TwoPrompts());
  model->Locate(10, 1);
  pointing.Moved(true, 5, 5);
  EXPECT_FALSE(pointing.Hand(*model)) << "before the first read";
  pointing.Reads(Reading::kWait);
  EXPECT_TRUE(pointing.Hand(*model)) << "over an area";
  pointing.Moved(true, 15, 5);
  EXPECT_FALSE(pointing.Hand(*model)) << "between areas";
  model->Locate(10, 2);
  pointing.Moved(true, 5, 25);
  EXPECT_TRUE(pointing.Hand(*model)) << "over an area of the destination's prompt";
  pointing.Reads(Reading::kPoll);
  pointing.Moved(false, 0, 0);
  EXPECT_TRUE(pointing.Hand(*model)) << "anywhere while the program polls";
  pointing.OutOfWindow();
  EXPECT_FALSE(pointing.Hand(*model)) << "gone from the window";
}

}  // namespace
}  // namespace screen
