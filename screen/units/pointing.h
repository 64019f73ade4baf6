// The pointer as one more way to type the program's keys. A press waits among the keys, in the
// order it came, and becomes a key only when a read takes it: the key of the area it hit at the
// prompt the program then waits at, or, when the program polls instead of waiting, the table's
// poll key wherever it hit. The program's own routines then decide what the key does, refusals
// and beeps included. Nothing here knows the game: the areas come from the program's table, the
// prompt from the text position of the read, and a replay from the program's polling.
#pragma once

#include <cstdint>
#include <string>

#include "screen/model.h"
#include "screen/pointer.h"
#include "screen/units/placement.h"

namespace screen {

// How the program takes its keys at the moment.
enum class Reading {
  kNone,  // it has read none yet
  kWait,  // it waits for one, at a prompt
  kPoll,  // it polls: takes one if one is there and runs on
};

// The pixel of the picture placed at `place` under a point of the drawable, given in the
// drawable's pixels with fractions (the centre of pixel (3, 4) is (3.5, 4.5)): the picture's
// pixel whose scaled span holds the point, as the scaler shows it. False off the picture.
bool PicturePoint(const Rect& place, double x, double y, int& px, int& py);

// The area that a press at picture pixel (x, y) hits while the program waits with the text
// position at (column, row), or nullptr.
const PointerArea* AreaAt(const PointerMap& map, int column, int row, int x, int y);

class Pointing {
 public:
  void SetMap(PointerMap map) { map_ = std::move(map); }
  bool active() const { return !map_.empty(); }

  // A press, or a release, of the pointer at a picture pixel (on_picture false: beside the
  // picture), as an entry for the key buffer; the empty text when no table is set.
  std::string Press(bool on_picture, int x, int y) const;
  std::string Release(bool on_picture, int x, int y) const;

  // Whether a text from the key buffer is a pointer's entry rather than a key.
  static bool IsEntry(const std::string& text) { return !text.empty() && text[0] == '\0'; }

  // What a text taken from the key buffer gives a read of this kind: a key, itself; a pointer's
  // entry, the key of where it acts, or the empty text where it acts nowhere. The model's text
  // position tells the prompt of a wait.
  std::string Take(const std::string& entry, Reading reading, const Model& model);

  // Where the pointer is, for the cursor: over the window at a picture pixel, or gone from it.
  void Moved(bool on_picture, int x, int y) {
    in_window_ = true;
    on_picture_ = on_picture;
    x_ = x;
    y_ = y;
  }
  void OutOfWindow() { in_window_ = false; }
  // The program begins to read keys this way.
  void Reads(Reading reading) { reading_ = reading; }
  Reading reading() const { return reading_; }
  // Whether a press where the pointer is would act at the read the program is in: the cursor
  // shows a hand there.
  bool Hand(const Model& model) const;

 private:
  std::string Entry(char kind, bool on_picture, int x, int y) const;

  PointerMap map_;
  Reading reading_ = Reading::kNone;
  // The key a press that may start a drag gave, until its release is taken.
  std::string dragged_;
  bool in_window_ = false, on_picture_ = false;
  int x_ = 0, y_ = 0;
};

}  // namespace screen
