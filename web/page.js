// The page around the program: the canvas and its placement, keys from the keyboard, an input
// method and the on-screen keys, the beep through Web Audio, and the waits the program sleeps
// in. The program (karometteran.js) finds all of it as Module.page.
'use strict';

var Module = (function () {
  const WIDTH = 640;
  const HEIGHT = 400;
  // The program's picture, 640 by 400, and the canvas that shows it on the page, as large as
  // the page is in device pixels.
  const picture = document.createElement('canvas');
  picture.width = WIDTH;
  picture.height = HEIGHT;
  const pictureContext = picture.getContext('2d', {alpha: false});
  const image = pictureContext.createImageData(WIDTH, HEIGHT);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const typing = document.getElementById('typing');
  const keysRow = document.getElementById('keys');
  const root = document.documentElement;

  // What the page is doing, for anyone who asks (the tests do).
  const state = {
    pictures: 0,       // pictures put into the canvas
    firstPicture: 0,   // performance.now() of the first
    lastPicture: 0,    // ... and of the last
    waiting: null,     // 'key' while the program waits for a key, 'time' in a timed wait
    reads: 0,          // waits for a key begun
    ended: null,       // the program's exit status once it has ended
    keysDropped: 0,    // keys the full buffer had no room for
    scale: 0,          // device pixels per picture pixel, or 0 where that is no whole number
    place: null,       // the picture's place on the canvas in device pixels: x, y, width, height
    whole: Keep.whole(),  // whether F10 asked for whole multiples only
    audio: 'none',     // the audio context's state
    audioRuns: 0,      // times it began to run
  };

  // ---- the picture -------------------------------------------------------------------------

  // F10: whole multiples of the picture only, centred on black, instead of the largest area
  // of its shape.
  let whole = Keep.whole();  // as the player last left it

  function show(rgba) {
    image.data.set(rgba);
    pictureContext.putImageData(image, 0, 0);
    if (state.scale >= 1) drawWhole();  // elsewhere the program puts the parts that changed
    const now = performance.now();
    if (state.pictures === 0) {
      state.firstPicture = now;
      place();
      root.classList.add('ready');
    }
    state.pictures++;
    state.lastPicture = now;
  }

  // Parts of the picture as the program scaled it to its place: left, top, width and height
  // of each, four numbers a part.
  function put(rgba, width, height, parts) {
    const at = state.place;
    if (!at || at.width !== width || at.height !== height) return;  // a place given up
    const scaled = new ImageData(rgba, width, height);
    for (let i = 0; i + 3 < parts.length; i += 4) {
      context.putImageData(scaled, at.x, at.y, parts[i], parts[i + 1], parts[i + 2], parts[i + 3]);
    }
  }

  // The canvas covers the page, a canvas pixel to each device pixel, and the picture is drawn
  // into its place there on black. At a whole scale each picture pixel is a square of whole
  // device pixels, enlarged here without smoothing; at any other size the program scales the
  // picture sharply, as the window does, and puts it in pixel for pixel. (A canvas of the
  // picture's own size would land on fractions of device pixels at densities like 1.25 or 1.5,
  // and the browser would resample it.)
  function paint() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    if (state.scale >= 1) {
      drawWhole();
    } else if (typeof Module._page_paint === 'function') {
      Module._page_paint();
    }
  }

  function drawWhole() {
    const at = state.place;
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, at.x, at.y, at.width, at.height);
  }

  // Placed by the program's rule, as the window is, in the page's device pixels: the largest
  // area of the picture's shape, black bars on one axis only, or with F10 the largest whole
  // multiple, centred on black.
  function place() {
    // Placed by the program, from its first picture on.
    if (typeof Module === 'undefined' || typeof Module._page_place !== 'function') return;
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = root.clientWidth;
    const cssHeight = Math.max(1, Math.floor(window.innerHeight - keysRow.getBoundingClientRect().height));
    // The browser gives the page's CSS pixels as many device pixels as they round to; where
    // that is a half pixel more, the last row or column is only half on the screen, and the
    // picture keeps off it.
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    const at = Module._page_place(Math.max(1, Math.floor(cssWidth * ratio + 1e-6)),
                                  Math.max(1, Math.floor(cssHeight * ratio + 1e-6)), whole ? 1 : 0) >> 2;
    const [x, y, w, h, scale] = HEAP32.subarray(at, at + 5);
    const last = state.place;
    const changed = canvas.width !== width || canvas.height !== height || !last || last.x !== x ||
                    last.y !== y || last.width !== w || last.height !== h ||
                    state.scale !== Math.max(0, scale);
    state.scale = Math.max(0, scale);
    state.place = {x, y, width: w, height: h};
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (changed) paint();
  }
  window.addEventListener('resize', place);
  document.addEventListener('fullscreenchange', place);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', toggleFullScreen);

  // ---- waits --------------------------------------------------------------------------------

  // The one wait the program is in: it settles at a key (a read, or a timed wait that a key
  // ends) or when its timer runs out.
  let wait = null;

  function settle() {
    const w = wait;
    wait = null;
    state.waiting = null;
    if (w.timer) clearTimeout(w.timer);
    w.resolve();
  }

  function waitForKey() {
    return new Promise((resolve) => {
      wait = {resolve, keyEnds: true, timer: 0};
      state.waiting = 'key';
      state.reads++;
    });
  }

  function waitFor(ms, keyEnds) {
    return new Promise((resolve) => {
      const w = {resolve, keyEnds, timer: 0};
      w.timer = setTimeout(() => {
        if (wait === w) settle();
      }, Math.max(0, Math.ceil(ms)));
      wait = w;
      state.waiting = 'time';
    });
  }

  // ---- keys ---------------------------------------------------------------------------------

  // Keys for the program: a character typed, or a key pressed by its name in the program's key
  // table (the order of KeyName there). Keys before the program runs are lost.
  const KEY_NAMES = {
    Enter: 1, NumpadEnter: 3, Numpad0: 4, Numpad1: 5, Numpad2: 6, Numpad3: 7, Numpad4: 8,
    Numpad5: 9, Numpad6: 10, Numpad7: 11, Numpad8: 12, Numpad9: 13, Backspace: 14, Tab: 15,
    Escape: 16, F11: 17, F10: 18,
  };
  const RETURN = KEY_NAMES.Enter;

  function woken() {
    if (wait && wait.keyEnds) settle();
  }

  function type(ch) {
    unlockAudio();
    if (typeof Module._page_text !== 'function') return;
    const dropped = Module._page_text(ch);
    if (dropped >= 0) state.keysDropped = dropped;
    woken();
  }

  function press(name, repeat) {
    unlockAudio();
    if (typeof Module._page_press !== 'function') return;
    const action = Module._page_press(name, repeat ? 1 : 0);
    if (action === 1) toggleFullScreen();
    if (action === 2) {
      whole = !whole;
      state.whole = whole;
      Keep.setWhole(whole);
      place();
    }
    woken();
  }

  document.addEventListener('keydown', (event) => {
    // An input method at work: its text comes as input once it is committed.
    if (event.isComposing || event.keyCode === 229) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;  // the browser's own
    // Keys by their place (keypad digits are digits whatever NumLock says), else by the text
    // they type.
    const name = KEY_NAMES[event.code] ?? KEY_NAMES[event.key];
    if (name !== undefined) {
      event.preventDefault();
      press(name, event.repeat);
    } else if ([...event.key].length === 1) {
      event.preventDefault();
      type(event.key.codePointAt(0));
    }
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

  // On a computer the hidden field keeps the focus, so an input method has somewhere to write;
  // on a phone it would bring up the keyboard over the picture.
  const coarse = window.matchMedia('(pointer: coarse)');
  function focusTyping() {
    if (!root.classList.contains('touch')) typing.focus({preventScroll: true});
  }
  function useTouch() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    typing.blur();
    place();
  }
  if (coarse.matches) useTouch();
  window.addEventListener('touchstart', useTouch, {passive: true});
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      useTouch();
    } else {
      focusTyping();
    }
  });
  window.addEventListener('focus', focusTyping);

  // The on-screen keys send what the keyboard's keys would.
  for (const button of keysRow.querySelectorAll('button')) {
    const key = button.dataset.key;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no text selection, no delay
      if (key === '13') {
        press(RETURN, false);
      } else {
        type(key.codePointAt(0));
      }
    });
  }

  // ---- the beep -----------------------------------------------------------------------------

  // The browser lets a page sound only after a key or a tap: the context is made with the
  // program and stays suspended until then; a beep asked before waits in it and sounds at the
  // first key. It is suspended again whenever the beeps have played, since a running context
  // costs processor time.
  let maxQueued = 3;  // seconds of beeps waiting at most; a flood beyond is left out
  let linger = 1;     // seconds after the last beep before the context is suspended
  let audio = null;
  let beepBuffer = null;
  let queuedUntil = 0;
  let idleTimer = 0;
  let unlocked = false;

  function setBeep(samples, rate, lingerSeconds, mostSeconds) {
    linger = lingerSeconds;
    maxQueued = mostSeconds;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;  // no sound: the beeps are silent
    try {
      audio = new Context();
      beepBuffer = audio.createBuffer(1, samples.length, rate);
      beepBuffer.getChannelData(0).set(samples);
    } catch (e) {
      audio = null;
      return;
    }
    audio.onstatechange = () => {
      state.audio = audio.state;
      if (audio.state === 'running') state.audioRuns++;
    };
    state.audio = audio.state;
    if (audio.state === 'running') audio.suspend().catch(() => {});
  }

  // A key or a tap: the first lets the context run, for the beeps waiting and all later ones.
  function unlockAudio() {
    if (unlocked || !audio) return;
    unlocked = true;
    if (queuedUntil > audio.currentTime) {
      audio.resume().catch(() => {});
      suspendWhenPlayed();
    }
  }

  function beep() {
    if (!audio) return;
    const now = audio.currentTime;
    const at = Math.max(now, queuedUntil);
    if (at - now > maxQueued) return;
    const source = audio.createBufferSource();
    source.buffer = beepBuffer;
    source.connect(audio.destination);
    source.start(at);
    queuedUntil = at + beepBuffer.duration;
    if (unlocked) {
      if (audio.state !== 'running') audio.resume().catch(() => {});
      suspendWhenPlayed();
    }
  }

  function suspendWhenPlayed() {
    clearTimeout(idleTimer);
    const left = Math.max(0, queuedUntil - audio.currentTime);
    idleTimer = setTimeout(() => {
      idleTimer = 0;
      if (audio.currentTime >= queuedUntil) {
        if (audio.state === 'running') audio.suspend().catch(() => {});
      } else {
        suspendWhenPlayed();  // it started late: wait for the rest
      }
    }, (left + linger) * 1000);
  }

  // ---- the end ------------------------------------------------------------------------------

  function ended(status) {
    state.ended = status;
    state.waiting = null;
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }

  place();
  focusTyping();

  return {
    page: {
      show, put, waitForKey, waitFor, beep, setBeep, ended, state, picture,
    },
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
