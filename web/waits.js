// The waits the program sleeps in: it gives the page's thread back to the browser until a
// promise settles. There is one wait at a time; it settles at a key (a read, or a timed wait
// that a key ends) or when its timer runs out.

// The program's waits, with the page's state (its `waiting` and `reads`).
export function makeWaits({state}) {
  let wait = null;

  function settle() {
    const w = wait;
    wait = null;
    state.waiting = null;
    if (w.timer) clearTimeout(w.timer);
    w.resolve();
  }

  // Settles when a key comes.
  function waitForKey() {
    return new Promise((resolve) => {
      wait = {resolve, keyEnds: true, timer: 0};
      state.waiting = 'key';
      state.reads++;
    });
  }

  // Settles after the time, or at a key where keyEnds.
  function waitFor(ms, keyEnds) {
    return new Promise((resolve) => {
      const w = {resolve, keyEnds, timer: 0};
      w.timer = setTimeout(
        () => {
          if (wait === w) settle();
        },
        Math.max(0, Math.ceil(ms)),
      );
      wait = w;
      state.waiting = 'time';
    });
  }

  // A key came for the program (a key, a tap, a press of the pointer).
  function woken() {
    if (wait && wait.keyEnds) settle();
  }

  return {waitForKey, waitFor, woken};
}
