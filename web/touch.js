// The page on a touch screen: the on-screen keys, and where the typing goes. On a computer the
// hidden text field keeps the focus, so an input method has somewhere to write; on a phone it
// would bring up the keyboard over the picture, and the on-screen keys are shown instead
// (page.css, by the root's class "touch").

// The on-screen keys, which type through keys (its type and pressKey); placing the picture
// again (place) when the keys show.
export function makeTouch({keys, place}) {
  const root = document.documentElement;
  const typing = document.getElementById('typing');
  const canvas = document.getElementById('screen');
  const keysRow = document.getElementById('keys');

  function focusTyping() {
    if (!root.classList.contains('touch')) typing.focus({preventScroll: true});
  }
  // Played by touch: the line and the help name the touch controls, until a keyboard's key is
  // pressed (keys.js), and again at the next touch.
  function useTouch() {
    if (root.classList.contains('keyed')) {
      root.classList.remove('keyed');
      document.dispatchEvent(new Event('controlschanged'));
    }
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    typing.blur();
    place();
    document.dispatchEvent(new Event('controlschanged'));
  }
  if (window.matchMedia('(pointer: coarse)').matches) useTouch();
  window.addEventListener('touchstart', useTouch, {passive: true});
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      useTouch();
    } else {
      focusTyping();
    }
  });
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') useTouch();
  });

  // The on-screen keys send what the keyboard's keys would: at once when pressed, and on a click
  // that no press began (the keyboard's, an assistive tool's).
  for (const button of keysRow.querySelectorAll('button')) {
    const key = button.dataset.key;
    // A key that types no character (Return, the hint) goes by its name.
    const send = () =>
      [...key].length > 1 ? keys.pressKey(key, key, false) : keys.type(key.codePointAt(0));
    let pressed = false;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault(); // no focus, no text selection, no delay
      pressed = true;
      send();
    });
    button.addEventListener('click', () => {
      if (!pressed) send();
      pressed = false;
    });
  }

  return {focusTyping};
}
