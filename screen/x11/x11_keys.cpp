#include "screen/x11/x11_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "screen/system.h"

// Last, for XESetWireToEvent: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace screen {
namespace {

// The places of the key table's keys, by the names the keyboard extension gives them
// whatever the layout; every other place is kOther.
struct PlaceName {
  char name[XkbKeyNameLength + 1];
  KeyName key;
};
constexpr PlaceName kPlaces[] = {
    {"RTRN", KeyName::kReturn},    {"KPEN", KeyName::kKeypadEnter}, {"KP0", KeyName::kKeypad0},
    {"KP1", KeyName::kKeypad1},    {"KP2", KeyName::kKeypad2},      {"KP3", KeyName::kKeypad3},
    {"KP4", KeyName::kKeypad4},    {"KP5", KeyName::kKeypad5},      {"KP6", KeyName::kKeypad6},
    {"KP7", KeyName::kKeypad7},    {"KP8", KeyName::kKeypad8},      {"KP9", KeyName::kKeypad9},
    {"BKSP", KeyName::kBackspace}, {"TAB", KeyName::kTab},          {"ESC", KeyName::kEscape},
    {"FK11", KeyName::kF11},       {"FK10", KeyName::kF10},         {"FK02", KeyName::kF2},
    {"FK09", KeyName::kF9},        {"FK08", KeyName::kF8},          {"FK01", KeyName::kF1},
    {"AE01", KeyName::kDigit1},    {"AE02", KeyName::kDigit2},      {"AE03", KeyName::kDigit3},
    {"AE04", KeyName::kDigit4},    {"AE05", KeyName::kDigit5},      {"AE06", KeyName::kDigit6},
    {"AE07", KeyName::kDigit7},    {"AE08", KeyName::kDigit8},      {"AE09", KeyName::kDigit9},
    {"AE10", KeyName::kDigit0},
};

KeyName PlaceOf(const char (&name)[XkbKeyNameLength]) {
  for (const PlaceName& place : kPlaces)
    if (std::strncmp(place.name, name, XkbKeyNameLength) == 0) return place.key;
  return KeyName::kOther;
}

// Whether the input method's lookup of this symbol gives what Xlib's plain one does (its
// Latin-1 character, in UTF-8), or nothing as it does: the characters of Latin-1, the
// keyboard's own symbols (modifiers, groups, function, cursor and keypad keys, ISO_Left_Tab)
// and the vendor's (XF86Switch_VT_1 and the like), but no dead key (Xlib's gives its accent).
bool PlainSymbol(KeySym symbol) {
  return symbol == NoSymbol || (symbol >= 0x20 && symbol <= 0x7e) ||
         (symbol >= 0xa0 && symbol <= 0xff) ||
         (symbol >= 0xfe00 && symbol <= 0xffff && !(symbol >= 0xfe50 && symbol <= 0xfe8f)) ||
         (symbol >= 0x1008fe00 && symbol <= 0x1008ffff);
}

// Xlib's readers of the events taken, and the keyboard taking them (one window a process).
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent g_before[128] = {};
X11Keys* g_keys = nullptr;

Bool OnWire(Display* display, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  if (!g_before[type](display, event, wire)) return False;
  return g_keys != nullptr && g_keys->Takes(event) ? False : True;
}

constexpr int kWatched[] = {KeyPress, KeyRelease, FocusOut, MappingNotify};

}  // namespace

bool X11Keys::Start(void* display, unsigned long window) {
  if (started() || g_keys != nullptr || !KeysComeStraight()) return false;
  Display* d = static_cast<Display*>(display);
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(d, &opcode, &event, &error, &major, &minor)) return false;
  display_ = display;
  window_ = window;
  xkb_event_ = event;
  if (!Learn()) {
    display_ = nullptr;
    return false;
  }
  g_keys = this;
  for (int type : kWatched)
    g_before[type] = XESetWireToEvent(d, type, OnWire);
  g_before[xkb_event_] = XESetWireToEvent(d, xkb_event_, OnWire);
  return true;
}

void X11Keys::Stop() {
  if (!started()) return;
  Display* d = static_cast<Display*>(display_);
  for (int type : kWatched)
    XESetWireToEvent(d, type, g_before[type]);
  XESetWireToEvent(d, xkb_event_, g_before[xkb_event_]);
  g_keys = nullptr;
  display_ = nullptr;
  taken_.clear();
}

void X11Keys::LearnAgain() {
  if (started() && stale_) Learn();
}

bool X11Keys::Learn() {
  Display* d = static_cast<Display*>(display_);
  stale_ = false;  // a change told while it is learnt is learnt again
  XkbDescPtr xkb = XkbGetMap(d, XkbKeySymsMask, XkbUseCoreKbd);
  if (xkb == nullptr) return false;
  const bool named = XkbGetNames(d, XkbKeyNamesMask, xkb) == Success && xkb->names != nullptr &&
                     xkb->names->keys != nullptr;
  takes_.reset();
  for (auto& name : names_)
    name = KeyName::kOther;
  if (named) {
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && code < 256; ++code) {
      bool plain = true;
      const KeySym* symbols = XkbKeySymsPtr(xkb, code);
      for (int i = 0; i < XkbKeyNumSyms(xkb, code) && plain; ++i)
        plain = PlainSymbol(symbols[i]);
      takes_[code] = plain;
      names_[code] = PlaceOf(xkb->names->keys[code].name);
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return named;
}

bool X11Keys::Takes(const void* any) {
  const XEvent& event = *static_cast<const XEvent*>(any);
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      const XKeyEvent& key = event.xkey;
      if (key.window != window_ || key.keycode >= 256) return false;
      // A key held stays with whoever had its press, so that each side sees its release.
      const unsigned code = key.keycode;
      const bool was_down = ours_down_[code];
      const bool take = was_down || (!sdl_down_[code] && !stale_ && takes_[code]);
      if (key.type == KeyPress) {
        (take ? ours_down_ : sdl_down_)[code] = true;
      } else {
        ours_down_[code] = sdl_down_[code] = false;
      }
      if (!take) return false;
      // As SDL tells them: a press of a key held is a repeat; a release of a key up is nothing.
      if (key.type == KeyPress || was_down)
        taken_.push_back(Taken{key.type, key.keycode, key.state, key.time, was_down});
      return true;
    }
    case FocusOut:
      // As SDL does: a grab's coming and going and a move within the window lose no keys.
      if (event.xfocus.window == window_ && event.xfocus.mode != NotifyGrab &&
          event.xfocus.mode != NotifyUngrab && event.xfocus.detail != NotifyInferior &&
          event.xfocus.detail != NotifyPointer) {
        // No release will come of a key held as the window loses the keyboard.
        for (unsigned code = 0; code < 256; ++code)
          if (ours_down_[code]) taken_.push_back(Taken{KeyRelease, code, 0, 0, true});
        ours_down_.reset();
        sdl_down_.reset();  // SDL lets its keys go too
      }
      return false;  // SDL's too
    case MappingNotify:
      if (event.xmapping.request == MappingKeyboard) stale_ = true;
      return false;
    default:
      if (event.type == xkb_event_) {
        const int kind = reinterpret_cast<const XkbAnyEvent&>(event).xkb_type;
        if (kind == XkbMapNotify || kind == XkbNewKeyboardNotify) stale_ = true;
      }
      return false;
  }
}

void X11Keys::Read(std::vector<KeyEvent>& keys) {
  keys.clear();
  if (!started()) return;
  for (std::size_t i = 0; i < taken_.size(); ++i) {
    const Taken& key = taken_[i];
    if (key.type == KeyRelease) {
      // The release of a repeat where the server's repeats are not told apart, as SDL drops it:
      // the key stays down, and the press after it is a repeat.
      if (i + 1 < taken_.size() && taken_[i + 1].type == KeyPress &&
          taken_[i + 1].keycode == key.keycode && taken_[i + 1].time - key.time < 2) {
        taken_[i + 1].repeat = true;
        continue;
      }
      keys.push_back(KeyEvent{false, false, names_[key.keycode], {}});
      continue;
    }
    KeyEvent press{true, key.repeat, names_[key.keycode], {}};
    XKeyEvent event{};
    event.type = KeyPress;
    event.display = static_cast<Display*>(display_);
    event.window = window_;
    event.keycode = key.keycode;
    event.state = key.state;
    event.time = key.time;
    char text[8] = {};
    KeySym symbol = NoSymbol;
    const int count = XLookupString(&event, text, sizeof text, &symbol, nullptr);
    const auto c = static_cast<unsigned char>(text[0]);
    if (count == 1 && c >= 0x20 && c < 0x7f) {
      press.typed[0] = static_cast<char>(c);
    } else if (count == 1 && c >= 0xa0) {
      press.typed[0] = static_cast<char>(0xc0 | (c >> 6));
      press.typed[1] = static_cast<char>(0x80 | (c & 0x3f));
    }
    keys.push_back(press);
  }
  taken_.clear();
}

}  // namespace screen
