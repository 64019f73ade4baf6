/*
 * Turns each SDL event into one InputEvent for the backend to act on, and names keys by their
 * scancode for the KeyTranslator. Key presses go to the translator's Press and typed text to its
 * Text; every other event is reported through Other, even when it yields no input, so the
 * translator sees the whole sequence in order.
 */
#include "screen/sdl/input.h"

namespace screen {

KeyName KeyNameOf(SDL_Scancode code) {
  // SDL numbers 1 to 9 consecutively, and KeyName must do the same from kKeypad1 and kDigit1:
  // keypad 3 is offset 2 from keypad 1 in both. SDL puts 0 after 9, so the zeros are matched in
  // the switch.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<KeyName>(static_cast<int>(KeyName::kKeypad1) + (code - SDL_SCANCODE_KP_1));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<KeyName>(static_cast<int>(KeyName::kDigit1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return KeyName::kDigit0;
    case SDL_SCANCODE_KP_0:
      return KeyName::kKeypad0;
    case SDL_SCANCODE_RETURN:
      return KeyName::kReturn;
    case SDL_SCANCODE_RETURN2:
      return KeyName::kReturn2;
    case SDL_SCANCODE_KP_ENTER:
      return KeyName::kKeypadEnter;
    case SDL_SCANCODE_BACKSPACE:
      return KeyName::kBackspace;
    case SDL_SCANCODE_TAB:
      return KeyName::kTab;
    case SDL_SCANCODE_ESCAPE:
      return KeyName::kEscape;
    case SDL_SCANCODE_F10:
      return KeyName::kF10;
    case SDL_SCANCODE_F11:
      return KeyName::kF11;
    default:
      return KeyName::kOther;  // printable keys come as text; the others type nothing
  }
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
      // Any other window event, such as a resize or exposure, counts as a reason to redraw.
      return InputEvent{InputEvent::kRedraw, {}};
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      translator.Other();
      return InputEvent{InputEvent::kLost, {}};
    case SDL_KEYDOWN: {
      KeyPress press =
          translator.Press(KeyNameOf(event.key.keysym.scancode), event.key.repeat != 0);
      // A press that acts on the window returns here, so its key is never typed.
      if (press.action == WindowAction::kToggleFullScreen)
        return InputEvent{InputEvent::kToggleFullScreen, {}};
      if (press.action == WindowAction::kToggleWholeScale)
        return InputEvent{InputEvent::kToggleWholeScale, {}};
      // A press that types nothing still gives kKeys, with an empty list from which the backend
      // pushes nothing.
      InputEvent typed{InputEvent::kKeys, {}};
      if (!press.key.empty()) typed.keys.push_back(std::move(press.key));
      return typed;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translator.Other();
      if (event.button.button != SDL_BUTTON_LEFT) return InputEvent{};
      return InputEvent{
          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::kPress : InputEvent::kRelease,
          {},
          event.button.x,
          event.button.y};
    case SDL_MOUSEMOTION:
      translator.Other();
      // The position is in window coordinates; SdlBackend::Point maps it to the picture.
      return InputEvent{InputEvent::kMotion, {}, event.motion.x, event.motion.y};
    case SDL_TEXTINPUT:
      return InputEvent{InputEvent::kKeys, translator.Text(event.text.text)};
    default:
      translator.Other();
      // Key releases end up here too, after the translator has been told.
      return InputEvent{};
  }
}

}  // namespace screen
