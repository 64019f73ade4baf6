// Keys for the program: from the keyboard, as each key event came (the name the program's
// contract gives it and the character it typed), and text that came without a key (an input
// method's, a phone keyboard's, an on-screen key's). The program applies its own rules to them
// (a keypad digit's echo, the main row's digits by their place, full-width digits), as it does
// for the window's keys.

// The keys, for a program that takes them (its exports _page_key and _page_text), with the
// page's state (`keysDropped`), the program's constants once it runs (contract()), what hands a
// call to the program once it runs (toProgram), what a key or a tap lets play (gesture) and what
// a key wakes (woken).
export function makeKeys({program, state, contract, toProgram, gesture, woken}) {
  const typing = document.getElementById('typing');
  const canvas = document.getElementById('screen');
  const root = document.documentElement;

  function delivered(dropped) {
    if (dropped >= 0) state.keysDropped = dropped;
    woken();
  }

  // A character typed, for the program.
  function type(ch) {
    gesture();
    toProgram(() => delivered(program._page_text(ch)));
  }

  // The number of the program's key a key event goes by, where the contract names it: its place
  // first (keypad digits are digits whatever NumLock says), then what it types; -1 for none.
  function nameOf(code, text) {
    const keys = contract().keys;
    return Object.hasOwn(keys, code) ? keys[code] : Object.hasOwn(keys, text) ? keys[text] : -1;
  }

  // A key pressed (KeyboardEvent's code and key) for the program, with the character it typed.
  // Before the program runs every key is kept, and named once it runs.
  function pressKey(code, text, repeat) {
    const ch = [...text].length === 1 ? text.codePointAt(0) : 0;
    gesture();
    toProgram(() => {
      const name = nameOf(code, text);
      if (name >= 0 || ch !== 0) delivered(program._page_key(name, repeat ? 1 : 0, ch));
    });
  }

  // The game's keys are taken only while the game has the focus: a focused button keeps its
  // Return and space, and Tab always moves the focus on.
  function gameHasFocus() {
    const at = document.activeElement;
    return !at || at === document.body || at === typing || at === canvas;
  }

  document.addEventListener('keydown', (event) => {
    // An input method at work: its text comes as input once it is committed.
    if (event.isComposing || event.keyCode === 229) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return; // the browser's own
    if (!gameHasFocus()) return;
    const types = [...event.key].length === 1;
    // Before the program has said which keys it takes, a key that types nothing is kept, and the
    // browser keeps its own use of it meanwhile.
    if (contract() && !types && nameOf(event.code, event.key) < 0) return;
    if (contract() || types) event.preventDefault();
    // A keyboard is there: the line and the help name its keys, even where touch is used too.
    if (!root.classList.contains('keyed')) {
      root.classList.add('keyed');
      document.dispatchEvent(new Event('controlschanged'));
    }
    pressKey(event.code, event.key, event.repeat);
  });

  // Text that came without a key of its own: an input method's, a phone keyboard's.
  function takeTyped() {
    const text = typing.value;
    typing.value = '';
    for (const c of text) type(c.codePointAt(0));
  }
  typing.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  typing.addEventListener('compositionend', takeTyped);

  return {type, pressKey};
}
