/*
 * Packs presses and releases into short texts that queue among the typed keys, and gives them a
 * meaning only when they are taken. Taking one looks up the area under its point at the model's
 * current text position, so the same press can give different keys at different prompts. The key
 * of a press that starts a drag is held until the next pointer entry is taken.
 */
#include "screen/units/pointing.h"

#include <cmath>

namespace screen {
namespace {

constexpr char kPress = 'P';
constexpr char kRelease = 'R';
// An entry: a NUL (no key is one), its kind, whether it hit the picture, x and y in two bytes.
constexpr std::size_t kEntrySize = 7;

// The low byte comes first: 300 is stored as 44 and 1. The unsigned casts keep bytes above 127
// from turning negative.
int Unpack(const std::string& entry, std::size_t at) {
  return static_cast<unsigned char>(entry[at]) | static_cast<unsigned char>(entry[at + 1]) << 8;
}

}  // namespace

bool PicturePoint(const Rect& place, double x, double y, int& px, int& py) {
  if (place.w <= 0 || place.h <= 0) return false;
  // Rounded down, not toward zero: half a pixel left of a place 1280 wide gives -0.25, which must
  // become -1 and miss, not column 0.
  px = static_cast<int>(std::floor((x - place.x) * kWidth / place.w));
  py = static_cast<int>(std::floor((y - place.y) * kHeight / place.h));
  return px >= 0 && px < kWidth && py >= 0 && py < kHeight;
}

const PointerArea* AreaAt(const PointerMap& map, int column, int row, int x, int y) {
  for (const PointerPrompt& prompt : map.prompts) {
    if (prompt.column != column || prompt.row != row) continue;
    for (const PointerArea& area : prompt.areas) {
      if (area.Holds(x, y)) return &area;
    }
    // The first prompt at this text position decides alone; later ones at the same position are
    // not tried.
    return nullptr;
  }
  return nullptr;
}

std::string Pointing::Entry(char kind, bool on_picture, int x, int y) const {
  if (!active()) return {};
  if (!on_picture) x = y = 0;
  return std::string{'\0',
                     kind,
                     static_cast<char>(on_picture ? 1 : 0),
                     static_cast<char>(x & 0xFF),
                     static_cast<char>(x >> 8 & 0xFF),
                     static_cast<char>(y & 0xFF),
                     static_cast<char>(y >> 8 & 0xFF)};
}

std::string Pointing::Press(bool on_picture, int x, int y) const {
  return Entry(kPress, on_picture, x, y);
}

std::string Pointing::Release(bool on_picture, int x, int y) const {
  return Entry(kRelease, on_picture, x, y);
}

std::string Pointing::Take(const std::string& entry, Reading reading, const Model& model) {
  if (!IsEntry(entry)) return entry;
  if (entry.size() != kEntrySize) return {};
  const bool press = entry[1] == kPress;
  const bool on_picture = entry[2] != 0;
  const int x = Unpack(entry, 3), y = Unpack(entry, 5);
  std::string dragged;
  // Done before the reading is looked at, so an entry taken by a poll or off the picture also ends
  // the drag. A typed key has returned above and leaves it alone.
  dragged.swap(dragged_);  // a press starts a drag anew; a release ends it
  if (reading == Reading::kPoll) return press ? map_.poll_key : std::string();
  const PointerArea* area = on_picture ? AreaAt(map_, model.column(), model.row(), x, y) : nullptr;
  if (area == nullptr) return {};
  if (press) {
    if (area->starts_drag) dragged_ = area->key;
    return area->key;
  }
  // A release types a key only where it ends a drag that began on another area.
  if (!dragged.empty() && area->ends_drag && area->key != dragged) return area->key;
  return {};
}

bool Pointing::Hand(const Model& model) const {
  if (!in_window_) return false;
  // A poll takes a press wherever it lands, so the hand shows even beside the picture.
  if (reading_ == Reading::kPoll) return !map_.poll_key.empty();
  if (reading_ != Reading::kWait || !on_picture_) return false;
  return AreaAt(map_, model.column(), model.row(), x_, y_) != nullptr;
}

}  // namespace screen
