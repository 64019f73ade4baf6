// The keyboard of a window on an X server, read by the program itself where nothing stands
// between the keys and the window. SDL handles a key event with more reads of the connection
// (each look whether an event waits reads it again), a request to set the window's user time
// and the event that request brings back, and a lookup of its text through the input method.
// Here each key event is taken as Xlib reads it, in order, whoever reads the connection (the
// window's wait, or SDL while it handles another event), and told as SDL would tell it: a press
// with its place and whether the keyboard repeats it, the character it types, a release of a
// key that was down.
//
// Only a key whose every symbol (in every group and level) is a character of Latin-1 or types
// nothing, such as the digits, Return, Space and F1 of most keyboards, is taken. The others
// (dead keys, other scripts), every key pressed while the keyboard's map has changed and is not
// learnt again, and all keys where an input method or a compose table may combine them
// (KeysComeStraight) are left to SDL, whose input method gives their text. A key held stays
// with whoever had its press.
#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

#include "screen/units/keys.h"

namespace screen {

// A key event as the program reads it.
struct KeyEvent {
  bool pressed = false;            // a press; else a release
  bool repeat = false;             // a press the keyboard makes while the key is held
  KeyName name = KeyName::kOther;  // the key at its place
  char typed[3] = {};              // what the press types (one character, UTF-8), or nothing
};

class X11Keys {
 public:
  X11Keys() = default;
  ~X11Keys() { Stop(); }
  X11Keys(const X11Keys&) = delete;
  X11Keys& operator=(const X11Keys&) = delete;

  // Takes this window's keys from now on; false (SDL reads them all) where the keys do not come
  // straight or the server cannot tell the keyboard.
  bool Start(void* display, unsigned long window);
  // Leaves the keys to SDL again, before the display goes.
  void Stop();
  bool started() const { return display_ != nullptr; }

  // Whether key events were taken that Read has not told yet.
  bool Waiting() const { return !taken_.empty(); }
  // The key events taken since the last call, in order.
  void Read(std::vector<KeyEvent>& keys);

  // Learns the keyboard again where its map changed: while nothing waits to be handled, so that
  // SDL looks up the keys pressed meanwhile at once (a map changed for the moment may soon change
  // back).
  void LearnAgain();

  // From Xlib's reading of an event: whether this one is taken (and so never queued for SDL).
  bool Takes(const void* event);  // XEvent*

 private:
  struct Taken {
    int type;  // KeyPress or KeyRelease
    unsigned keycode;
    unsigned state;
    unsigned long time;
    bool repeat;  // a press of a key held (a release is always of a key that was down)
  };
  bool Learn();  // the keyboard's places and which keys are taken

  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  int xkb_event_ = -1;                     // the keyboard extension's event
  bool stale_ = false;                     // the keyboard changed since it was learnt
  std::bitset<256> takes_;                 // the keys taken, by their codes
  std::bitset<256> ours_down_, sdl_down_;  // held, as Xlib reads them, whose press was taken or not
  KeyName names_[256] = {};
  std::vector<Taken> taken_;
};

}  // namespace screen
