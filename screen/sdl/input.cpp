/*
 * Turns an SDL event, or a key press already named, into one InputEvent for the backend to act on.
 * A press goes from its scancode through the key table to the translator, which decides between a
 * window action and typed text; printable characters follow in a text event of their own. Nothing
 * is remembered here: what must carry over from one event to the next lives in the caller's
 * KeyTranslator, so even events that mean nothing are reported to it.
 */
#include "screen/sdl/input.h"

namespace screen {

namespace {

// The keyboard's places SDL names for the keys of the key table; every other place is kOther
// (a printable key comes as text, the others type nothing).
struct ScancodeKey {
  SDL_Scancode code;
  KeyName name;
};
// Scancodes are places, not characters, so the layout does not matter: on a French keyboard the
// place that types "&" is still kDigit1. Keypad digits have names of their own, apart from the top
// row's.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, KeyName::kReturn},
    {SDL_SCANCODE_RETURN2, KeyName::kReturn2},
    {SDL_SCANCODE_KP_ENTER, KeyName::kKeypadEnter},
    {SDL_SCANCODE_KP_0, KeyName::kKeypad0},
    {SDL_SCANCODE_KP_1, KeyName::kKeypad1},
    {SDL_SCANCODE_KP_2, KeyName::kKeypad2},
    {SDL_SCANCODE_KP_3, KeyName::kKeypad3},
    {SDL_SCANCODE_KP_4, KeyName::kKeypad4},
    {SDL_SCANCODE_KP_5, KeyName::kKeypad5},
    {SDL_SCANCODE_KP_6, KeyName::kKeypad6},
    {SDL_SCANCODE_KP_7, KeyName::kKeypad7},
    {SDL_SCANCODE_KP_8, KeyName::kKeypad8},
    {SDL_SCANCODE_KP_9, KeyName::kKeypad9},
    {SDL_SCANCODE_BACKSPACE, KeyName::kBackspace},
    {SDL_SCANCODE_TAB, KeyName::kTab},
    {SDL_SCANCODE_ESCAPE, KeyName::kEscape},
    {SDL_SCANCODE_F11, KeyName::kF11},
    {SDL_SCANCODE_F10, KeyName::kF10},
    {SDL_SCANCODE_F2, KeyName::kF2},
    {SDL_SCANCODE_F9, KeyName::kF9},
    {SDL_SCANCODE_F8, KeyName::kF8},
    {SDL_SCANCODE_F1, KeyName::kF1},
    {SDL_SCANCODE_1, KeyName::kDigit1},
    {SDL_SCANCODE_2, KeyName::kDigit2},
    {SDL_SCANCODE_3, KeyName::kDigit3},
    {SDL_SCANCODE_4, KeyName::kDigit4},
    {SDL_SCANCODE_5, KeyName::kDigit5},
    {SDL_SCANCODE_6, KeyName::kDigit6},
    {SDL_SCANCODE_7, KeyName::kDigit7},
    {SDL_SCANCODE_8, KeyName::kDigit8},
    {SDL_SCANCODE_9, KeyName::kDigit9},
    {SDL_SCANCODE_0, KeyName::kDigit0},
};

}  // namespace

KeyName KeyNameOf(SDL_Scancode code) {
  for (const ScancodeKey& key : kScancodeKeys)
    if (key.code == code) return key.name;
  return KeyName::kOther;
}

InputEvent TranslatePress(KeyName name, bool repeat, KeyTranslator& translator) {
  KeyPress press = translator.Press(name, repeat);
  if (press.action == WindowAction::kToggleFullScreen)
    return InputEvent{InputEvent::kToggleFullScreen, {}};
  if (press.action == WindowAction::kToggleWholeScale)
    return InputEvent{InputEvent::kToggleWholeScale, {}};
  if (press.action == WindowAction::kToggleSound) return InputEvent{InputEvent::kToggleSound, {}};
  if (press.action == WindowAction::kToggleFlash) return InputEvent{InputEvent::kToggleFlash, {}};
  if (press.action == WindowAction::kShowHelp) return InputEvent{InputEvent::kShowHelp, {}};
  // A press that types nothing still returns kKeys, with an empty list, and not kNothing: the
  // backend pushes no key for it, but an open help counts it as the press whose release closes the
  // help.
  InputEvent typed{InputEvent::kKeys, {}};
  if (!press.key.empty()) typed.keys.push_back(std::move(press.key));
  return typed;
}

InputEvent Translate(const SDL_Event& event, KeyTranslator& translator) {
  switch (event.type) {
    case SDL_QUIT:
      translator.Other();
      return InputEvent{InputEvent::kClose, {}};
    case SDL_WINDOWEVENT:
      translator.Other();
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return InputEvent{InputEvent::kClose, {}};
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) return InputEvent{InputEvent::kLeft, {}};
      // Every other window event, a change of focus included, asks for a redraw.
      return InputEvent{InputEvent::kRedraw, {}};
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      translator.Other();
      return InputEvent{InputEvent::kLost, {}};
    // No Other() here or for text input: Press() and Text() tell the translator themselves, and an
    // Other() between a keypad digit and its text would come between the two events it has to
    // match.
    case SDL_KEYDOWN:
      return TranslatePress(KeyNameOf(event.key.keysym.scancode), event.key.repeat != 0,
                            translator);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translator.Other();
      // Other buttons do nothing, but the translator has already been told of them.
      if (event.button.button != SDL_BUTTON_LEFT) return InputEvent{};
      return InputEvent{
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::kPress : InputEvent::kRelease,
          {},
          event.button.x,
          event.button.y};
    case SDL_MOUSEMOTION:
      translator.Other();
      return InputEvent{InputEvent::kMotion, {}, event.motion.x, event.motion.y};
    case SDL_TEXTINPUT:
      return InputEvent{InputEvent::kKeys, translator.Text(event.text.text)};
    // Key releases end here as kNothing; the backend takes the release from the SDL event's type.
    default:
      translator.Other();
      return InputEvent{};
  }
}

}  // namespace screen
