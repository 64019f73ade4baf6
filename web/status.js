// What the runtime says beside the picture, never on it, and its switches: the status line (the
// replay's pause, the program's own line, the sound's state, a game not kept, the help key; by
// touch, the buttons and on-screen keys in place of the keys), the sound (the button 音 or
// F9) and the beep's flash (F8, or its box in the help), each kept as the player last left it. A
// beep flashes the frame around the picture white a moment and, where a phone allows, vibrates,
// so that a refused key is seen with the sound off. The words and the flash's length are the
// program's (its contract's "status").

export function makeStatus({keep, toGame}) {
  const line = document.getElementById('status');
  const soundButton = document.getElementById('sound');
  const flashBox = document.getElementById('flash-on');
  const area = document.getElementById('area');

  const state = {
    sound: keep.sound(), // whether the beeps are heard
    flash: keep.flash(), // whether a beep flashes the frame
    paused: false, // the replay waits for Space
    notKept: false, // this tab's game will not come back
    program: '', // what the program says there (the fewest moves, once solved)
    flashes: 0, // flashes shown
    text: '', // what the status line says
  };

  let words = null;
  let flashTimer = 0;

  // Played by touch (and no keyboard's key pressed since), the line names the on-screen keys and
  // buttons instead of the keyboard's.
  function say() {
    if (!words) return;
    const w = document.documentElement.matches('.touch:not(.keyed)')
      ? {...words, ...words.touch}
      : words;
    const parts = [];
    if (state.paused) parts.push(w.paused);
    if (state.program) parts.push(state.program);
    if (!state.sound) parts.push(w.muted);
    if (state.notKept) parts.push(w.notKept);
    parts.push(w.help);
    state.text = parts.join(w.between);
    line.textContent = state.text;
  }

  function showSwitches() {
    const english = document.createElement('span');
    english.lang = 'en';
    english.textContent = state.sound ? 'Sound on' : 'Sound off';
    soundButton.replaceChildren(state.sound ? '音 入 ' : '音 切 ', english);
    soundButton.setAttribute('aria-pressed', state.sound ? 'true' : 'false');
    flashBox.checked = state.flash;
  }

  // The program runs, with its words.
  function start(given) {
    words = given;
    say();
  }

  function toggleSound() {
    state.sound = !state.sound;
    keep.setSound(state.sound);
    showSwitches();
    say();
  }

  function toggleFlash() {
    state.flash = !state.flash;
    keep.setFlash(state.flash);
    showSwitches();
  }

  function paused(on) {
    state.paused = on;
    say();
  }

  function program(text) {
    state.program = text;
    say();
  }

  function notKept() {
    state.notKept = true;
    say();
  }

  // A beep was asked for: seen, unless the player switched that off.
  function beeped() {
    if (!state.flash || !words) return;
    state.flashes++;
    area.classList.add('flash');
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => area.classList.remove('flash'), words.flashMs);
    try {
      // Only once the player has touched the page: a browser refuses it before, and says so.
      if (navigator.vibrate && navigator.userActivation?.hasBeenActive) {
        navigator.vibrate(Math.min(words.flashMs, 80));
      }
    } catch {
      // a browser that allows no vibration
    }
  }

  soundButton.addEventListener('click', () => {
    toggleSound();
    toGame();
  });
  flashBox.addEventListener('change', () => {
    if (flashBox.checked !== state.flash) toggleFlash();
  });
  document.addEventListener('notkept', notKept);
  document.addEventListener('controlschanged', say);
  showSwitches();

  return {start, toggleSound, toggleFlash, paused, program, beeped, state};
}
