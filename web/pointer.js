// The pointer on the picture: mouse, pen and touch alike, through pointer events. Each press
// and release goes to the program with its place on the canvas in device pixels; the program
// turns it into the key of what it hit when it reads (so a tap types once, whatever click the
// browser makes of it afterwards), and says where the cursor is a hand. Touching the picture
// neither scrolls nor zooms the page (page.css); the on-screen keys stay as they are.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  // The pointer that pressed, until it is released: a second finger meanwhile does nothing.
  let pressing = null;

  // DEPARTURE: the picture answers a pointer; the program itself reads keys only.
  // kind: 'moved', 'pressed', 'released' or 'gone', numbered by the program's contract.
  function send(kind, event) {
    if (!Module.page.state.running) return;  // the program is not ready for it yet
    const contract = Module.page.contract();
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return;
    const x = (event.clientX - box.left) * canvas.width / box.width;
    const y = (event.clientY - box.top) * canvas.height / box.height;
    // The program says where the cursor is a hand (Module.page.cursor).
    if (Module._page_pointer(contract.pointer[kind], x, y) < 0) return;
    if (kind === 'pressed' || kind === 'released') Module.page.woken();
  }

  function cursor(hand) {
    canvas.style.cursor = hand ? 'pointer' : '';
  }
  Module.page.cursor = cursor;

  canvas.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || event.button !== 0 || pressing !== null) return;
    event.preventDefault();  // no text selection, no emulated mouse events
    pressing = event.pointerId;
    // The release comes here wherever it happens, so a drag may end off the picture.
    try {
      canvas.setPointerCapture(event.pointerId);
    } catch (e) {
      // Capture is a convenience: without it a release off the canvas is lost.
    }
    Module.page.gesture();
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
})();
