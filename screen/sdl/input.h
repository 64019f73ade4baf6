// The SDL input part: what one SDL event means to the program, as a function of the event.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "screen/units/keys.h"

namespace screen {

struct InputEvent {
  enum Kind {
    kNothing,           // nothing the program cares about
    kClose,             // the window is closed, or the program asked to quit
    kRedraw,            // the window was uncovered, resized or moved
    kLost,              // what the window shows is lost
    kKeys,              // the keys in `keys` were typed (none, when a keypad digit's echo)
    kToggleFullScreen,  // F11
    kToggleWholeScale,  // F10
    kToggleSound,       // F9: the beeps heard or silent
    kToggleFlash,       // F8: the beep's flash shown or not
    kShowHelp,          // F1: how to play
    kPress,             // the pointer's main button pressed (or a finger down) at x, y
    kRelease,           // ... released at x, y
    kMotion,            // the pointer moved to x, y
    kLeft,              // the pointer left the window
  };
  Kind kind = kNothing;
  std::vector<std::string> keys;
  int x = 0, y = 0;  // in the window's coordinates
};

// The platform-neutral name of the key at a place of the keyboard.
KeyName KeyNameOf(SDL_Scancode code);

// What a press of the key at this place means (as an SDL_KEYDOWN's).
InputEvent TranslatePress(KeyName name, bool repeat, KeyTranslator& translator);

// What an event means. The translator is given every event, to keep a keypad digit from
// counting twice.
InputEvent Translate(const SDL_Event& event, KeyTranslator& translator);

}  // namespace screen
