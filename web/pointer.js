// The pointer on the picture: mouse, pen and touch alike, through pointer events. Each press
// and release goes to the program with its place on the canvas in device pixels; the program
// turns it into the key of what it hit when it reads (so a tap types once, whatever click the
// browser makes of it afterwards), and says where the cursor is a hand. Touching the picture
// neither scrolls nor zooms the page (page.css); the on-screen keys stay as they are.

// The pointer, for a program that takes it (its export _page_pointer), with the page's state
// (`running`), the program's constants once it runs (contract(): its "pointer" numbers the
// kinds), what a key or a tap lets play (gesture) and what a press wakes (woken).
export function makePointer({program, state, contract, gesture, woken}) {
  const canvas = document.getElementById('screen');
  // The pointer that pressed, until it is released: a second finger meanwhile does nothing.
  let pressing = null;

  // DEPARTURE: the picture answers a pointer; the program itself reads keys only.
  // kind: 'moved', 'pressed', 'released' or 'gone', numbered by the program's contract.
  function send(kind, event) {
    if (!state.running) return; // the program is not ready for it yet
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    const x = ((event.clientX - box.left) * canvas.width) / box.width;
    const y = ((event.clientY - box.top) * canvas.height) / box.height;
    // The program says where the cursor is a hand (cursor).
    if (program._page_pointer(contract().pointer[kind], x, y) < 0) return;
    if (kind === 'pressed' || kind === 'released') woken();
  }

  // The cursor over the picture: a hand, or the page's own.
  function cursor(hand) {
    canvas.style.cursor = hand ? 'pointer' : '';
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || event.button !== 0 || pressing !== null) return;
    event.preventDefault(); // no text selection, no emulated mouse events
    pressing = event.pointerId;
    // The release comes here wherever it happens, so a drag may end off the picture.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (error) {
      // Capture is a convenience: without it a release off the canvas is lost.
      console.warn(`karometteran: the pointer is not captured: ${error.message}`);
    }
    gesture();
    send('pressed', event);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId !== pressing) return;
    pressing = null;
    event.preventDefault();
    send('released', event);
  });
  canvas.addEventListener('pointercancel', (event) => {
    // The browser took the touch for itself: the press ends without a release.
    if (event.pointerId === pressing) pressing = null;
    send('gone', event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.isPrimary) send('moved', event);
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.isPrimary && pressing === null) send('gone', event);
  });
  // A long touch brings up no menu over the picture.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  return {cursor};
}
