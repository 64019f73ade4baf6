// What an SDL event means to the program, without a display: events are made here, not read.
#include "screen/sdl/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace screen {
namespace {

using Keys = std::vector<std::string>;

// The event is zeroed first, so the scancode is the only part of the key that is set: the symbol
// stays 0, and a test that passes shows the key was known by its place on the keyboard.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// Copying at most one byte less than the array holds leaves its last byte zero, so the text stays
// terminated. A longer text would be cut there, possibly inside a UTF-8 character.
SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

TEST(SdlInput, EveryKeyboardPlaceHasItsName) {
  struct Case {
    SDL_Scancode code;
    KeyName name;
  };
  // The main row, the keypad and the three Enter keys have names of their own. A, F3 and the
  // keypad period stand for the places that fall back to kOther.
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, KeyName::kReturn},
      {SDL_SCANCODE_RETURN2, KeyName::kReturn2},
      {SDL_SCANCODE_KP_ENTER, KeyName::kKeypadEnter},
      {SDL_SCANCODE_KP_0, KeyName::kKeypad0},
      {SDL_SCANCODE_KP_1, KeyName::kKeypad1},
      {SDL_SCANCODE_KP_9, KeyName::kKeypad9},
      {SDL_SCANCODE_BACKSPACE, KeyName::kBackspace},
      {SDL_SCANCODE_TAB, KeyName::kTab},
      {SDL_SCANCODE_ESCAPE, KeyName::kEscape},
      {SDL_SCANCODE_F11, KeyName::kF11},
      {SDL_SCANCODE_A, KeyName::kOther},
      {SDL_SCANCODE_1, KeyName::kDigit1},
      {SDL_SCANCODE_9, KeyName::kDigit9},
      {SDL_SCANCODE_0, KeyName::kDigit0},
      {SDL_SCANCODE_KP_PERIOD, KeyName::kOther},
      {SDL_SCANCODE_F10, KeyName::kF10},
      {SDL_SCANCODE_F9, KeyName::kF9},
      {SDL_SCANCODE_F8, KeyName::kF8},
      {SDL_SCANCODE_F1, KeyName::kF1},
      {SDL_SCANCODE_F3, KeyName::kOther},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyNameOf(c.code), c.name) << SDL_GetScancodeName(c.code);
  // SDL numbers the keypad scancodes 1 to 9 in a row, so digit 4 gives KP_1 + 3, which is KP_4.
  // Zero follows 9 there, so this sum cannot reach it from digit 0.
  for (int digit = 1; digit <= 9; ++digit) {
    // A new translator for each digit, since a keypad press can affect what the next event gives.
    KeyTranslator translator;
    const InputEvent typed =
        Translate(KeyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + digit - 1)), translator);
    EXPECT_EQ(typed.keys, Keys{std::to_string(digit)});
  }
}

// SDL_Event is a union, so the position goes in through the member that belongs to the type. A
// motion ignores the button argument; a wheel event takes the second branch, where zeros leave
// only its type set.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

TEST(SdlInput, TheMainButtonPressesAndReleasesWhereThePointerIs) {
  KeyTranslator translator;
  struct Case {
    SDL_Event event;
    InputEvent::Kind kind;
    int x, y;
  };
  // kLeft is the pointer leaving the window, not the left button. An ignored button event must
  // report 0, 0 even though it was made at 10, 20.
  const Case cases[] = {
      {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), InputEvent::kPress, 10, 20},
      {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), InputEvent::kRelease, 30, 40},
      {Mouse(SDL_MOUSEMOTION, 0, 50, 60), InputEvent::kMotion, 50, 60},
      // The other buttons type nothing, nor does the wheel.
      {Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), InputEvent::kNothing, 0, 0},
      {Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 20), InputEvent::kNothing, 0, 0},
      {Mouse(SDL_MOUSEWHEEL, 0, 0, 0), InputEvent::kNothing, 0, 0},
      {Window(SDL_WINDOWEVENT_LEAVE), InputEvent::kLeft, 0, 0},
  };
  for (const Case& c : cases) {
    const InputEvent input = Translate(c.event, translator);
    EXPECT_EQ(input.kind, c.kind) << "event " << c.event.type;
    EXPECT_EQ(input.x, c.x);
    EXPECT_EQ(input.y, c.y);
    EXPECT_TRUE(input.keys.empty());
  }
}

// One translator serves the whole test, so the order of the calls matters in the keypad and digit
// steps.
TEST(SdlInput, EventsMeanKeysWindowChangesOrTheEnd) {
  KeyTranslator translator;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Translate(quit, translator).kind, InputEvent::kClose);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_CLOSE), translator).kind, InputEvent::kClose);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_EXPOSED), translator).kind, InputEvent::kRedraw);
  EXPECT_EQ(Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), translator).kind, InputEvent::kRedraw);
  // Lost render targets have a kind apart from kRedraw, because SDL sends this when their contents
  // must be drawn anew.
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  EXPECT_EQ(Translate(reset, translator).kind, InputEvent::kLost);
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_F11), translator).kind, InputEvent::kToggleFullScreen);
  // A held key repeats its press; only the first may toggle, or the window would flip back and
  // forth.
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_F11, true), translator).kind, InputEvent::kKeys);
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_F10), translator).kind, InputEvent::kToggleWholeScale);
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_F10, true), translator).kind, InputEvent::kKeys);

  const InputEvent enter = Translate(KeyDown(SDL_SCANCODE_KP_ENTER), translator);
  EXPECT_EQ(enter.kind, InputEvent::kKeys);
  EXPECT_EQ(enter.keys, Keys{"\r"});
  // A letter's press gives no key, because its character arrives in the text event and would
  // otherwise be typed twice.
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_A), translator).keys, Keys{});
  // One text event can hold several characters: each becomes its own key, and the full-width digit
  // becomes a plain one.
  EXPECT_EQ(Translate(Text("a１"), translator).keys, (Keys{"a", "1"}));
  // A keypad digit with NumLock on: its press and its text, one key.
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_KP_4), translator).keys, Keys{"4"});
  EXPECT_EQ(Translate(Text("4"), translator).keys, Keys{});
  // With a mouse motion between them, the text is a key of its own.
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_KP_4), translator).keys, Keys{"4"});
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_EQ(Translate(motion, translator).kind, InputEvent::kMotion);
  EXPECT_EQ(Translate(Text("4"), translator).keys, Keys{"4"});
  // The main row on a French layout: the key of 4 types an apostrophe.
  EXPECT_EQ(Translate(KeyDown(SDL_SCANCODE_4), translator).keys, Keys{});
  // The result is the digit of the key's place, not the character the layout typed.
  EXPECT_EQ(Translate(Text("'"), translator).keys, Keys{"4"});
}

}  // namespace
}  // namespace screen
