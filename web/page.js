// The page around the program: the canvas and its placement, keys from the keyboard, an input
// method and the on-screen keys, the beep through Web Audio, the waits the program sleeps in,
// and the live region that says what the screen shows. The program (karometteran.js) finds all
// of it as Module.page; every call between the two is listed in web_backend's page_contract.h,
// and the constants both need (the picture's size, the keys' names) come from the program at
// start.
'use strict';

var Module = (function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const typing = document.getElementById('typing');
  const keysRow = document.getElementById('keys');
  const spoken = document.getElementById('spoken');
  const loading = document.getElementById('loading');
  const root = document.documentElement;
  const areaBox = document.getElementById('area');
  const upright = window.matchMedia('(orientation: portrait)');
  // The build's version, from this script's own address: the program's files carry it too.
  const version = new URL(document.currentScript.src).search;

  // What the page is doing, for anyone who asks (the tests do).
  const state = {
    running: false,    // whether the program runs and takes keys
    pictures: 0,       // pictures put into the canvas
    firstPicture: 0,   // performance.now() of the first
    lastPicture: 0,    // ... and of the last
    waiting: null,     // 'key' while the program waits for a key, 'time' in a timed wait
    reads: 0,          // waits for a key begun
    ended: null,       // the program's exit status once it has ended
    keysDropped: 0,    // keys the full buffer had no room for
    keysEarly: 0,      // keys typed before the program ran, given to it once it did
    scale: 0,          // device pixels per picture pixel, or 0 where that is no whole number
    place: null,       // the picture's place on the canvas in device pixels: x, y, width, height
    whole: Keep.whole(),  // whether F10 asked for whole multiples only
    beeps: 0,          // beeps the program asked for
    beepsLeftOut: 0,   // ... of which were not played, 3 s of beeps waiting already
    audio: 'none',     // the audio context's state ('none' until the first key or tap)
    audioRuns: 0,      // times it began to run
    spoken: '',        // what the live region says
  };

  // The program's constants (page_contract.h), from start() on.
  let contract = null;

  // ---- the program's start ------------------------------------------------------------------

  // What the page has for the program before it runs, in order: keys and taps, given to it as
  // soon as it takes them.
  const early = [];
  function toProgram(call) {
    if (state.running) {
      call();
    } else {
      early.push(call);
    }
  }

  function start(constants) {
    contract = constants;
    state.running = true;
    state.keysEarly = early.length;
    for (const call of early.splice(0)) call();
  }

  // ---- the picture -------------------------------------------------------------------------

  // The program's picture at its own size, and the canvas that shows it on the page, as large as
  // the page is in device pixels.
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d', {alpha: false});

  // F10: whole multiples of the picture only, centred on black, instead of the largest area
  // of its shape.
  let whole = Keep.whole();  // as the player last left it

  // The parts of the program's picture (width by height pixels R, G, B, A) that changed: left,
  // top, width and height of each, four numbers a part.
  function show(rgba, width, height, parts) {
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    const given = new ImageData(rgba, width, height);
    for (let i = 0; i + 3 < parts.length; i += 4) {
      const [x, y, w, h] = parts.subarray(i, i + 4);
      pictureContext.putImageData(given, 0, 0, x, y, w, h);
      // Elsewhere the program puts the parts that changed, scaled.
      if (state.scale >= 1) drawWhole(x, y, w, h);
    }
    const now = performance.now();
    if (state.pictures === 0) {
      state.firstPicture = now;
      place();
      root.classList.add('ready');
      loading.hidden = true;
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
    } else {
      Module._page_paint();
    }
  }

  // The picture's part (all of it when none is given), each pixel a square of whole device
  // pixels.
  function drawWhole(x = 0, y = 0, w = picture.width, h = picture.height) {
    const at = state.place, scale = state.scale;
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, x, y, w, h, at.x + x * scale, at.y + y * scale, w * scale,
                      h * scale);
  }

  // Placed by the program's rule, as the window is, in the page's device pixels: the largest
  // area of the picture's shape, black bars on one axis only, or with F10 the largest whole
  // multiple, centred on black. Until the program runs there is nothing to place.
  function place() {
    if (!state.running) return;
    const ratio = window.devicePixelRatio || 1;
    // Upright, the picture takes the page's width and the keys the rest below it: the area is
    // of the picture's shape, in whole CSS pixels, so that it ends on a device pixel as nearly
    // as the page's own height does.
    areaBox.style.height = upright.matches ?
      Math.ceil((root.clientWidth * contract.height) / contract.width) + 'px' : '';
    const area = areaBox.getBoundingClientRect();
    const cssWidth = Math.max(1, area.width);
    const cssHeight = Math.max(1, area.height);
    // The browser gives the page's CSS pixels as many device pixels as they round to; where
    // that is a half pixel more, the last row or column is only half on the screen, and the
    // picture keeps off it.
    const width = Math.max(1, Math.round(cssWidth * ratio));
    const height = Math.max(1, Math.round(cssHeight * ratio));
    Module._page_place(Math.max(1, Math.floor(cssWidth * ratio + 1e-6)),
                       Math.max(1, Math.floor(cssHeight * ratio + 1e-6)), whole ? 1 : 0);
    const {x, y, width: w, height: h, scale} = placed;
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
  // Where the program placed the picture, as page_place gives it (placed).
  let placed = null;
  function setPlaced(x, y, width, height, scale) {
    placed = {x, y, width, height, scale};
  }
  window.addEventListener('resize', place);
  document.addEventListener('fullscreenchange', place);

  // F11, and the page's own button.
  function fullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById('full').addEventListener('click', fullScreen);

  // F10.
  function wholeScale() {
    whole = !whole;
    state.whole = whole;
    Keep.setWhole(whole);
    place();
  }

  // ---- what the screen says -----------------------------------------------------------------

  // Where the program waits for the player it tells what its screen says: its texts, each
  // under a name that stays while it stands in its place, and the disks on each pole. The live
  // region keeps one paragraph for each, in the screen's order, and changes only those that
  // changed, which a screen reader then reads; "again" (the program beeped and asks the same)
  // has the last ones read once more.
  let lastChanged = [];
  let toggle = false;
  function speak(text) {
    const [flag, ...rows] = text.split('\n');
    const lines = rows.filter((row) => row).map((row) => row.split('\t'));
    const kept = new Map([...spoken.children].map((p) => [p.dataset.key, p]));
    const changed = [];
    let before = spoken.firstChild;
    for (const [key, said] of lines) {
      let p = kept.get(key);
      kept.delete(key);
      if (!p) {
        p = document.createElement('p');
        p.dataset.key = key;
      }
      if (p.dataset.said !== said) {
        p.dataset.said = said;
        p.textContent = said;
        changed.push(p);
      }
      if (p !== before) spoken.insertBefore(p, before);
      before = p.nextSibling;
    }
    for (const p of kept.values()) p.remove();
    if (changed.length > 0) {
      lastChanged = changed;
    } else if (flag === 'again') {
      // The same words once more: a change a screen reader notices, invisible to the eye.
      toggle = !toggle;
      for (const p of lastChanged) p.textContent = p.dataset.said + (toggle ? '\u00a0' : '');
    }
    state.spoken = lines.map(([, said]) => said).join('\n');
  }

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

  function woken() {
    if (wait && wait.keyEnds) settle();
  }

  function delivered(dropped) {
    if (dropped >= 0) state.keysDropped = dropped;
    woken();
  }

  // A character typed, for the program.
  function type(ch) {
    gesture();
    toProgram(() => delivered(Module._page_text(ch)));
  }

  // The number of the program's key a key event goes by, where the contract names it: its place
  // first (keypad digits are digits whatever NumLock says), then what it types; -1 for none.
  function nameOf(code, text) {
    const keys = contract.keys;
    return Object.hasOwn(keys, code) ? keys[code] : Object.hasOwn(keys, text) ? keys[text] : -1;
  }

  // A key pressed (KeyboardEvent's code and key) for the program, with the character it typed:
  // the program applies its rules to them (a keypad digit's echo, the main row's digits by their
  // place, full-width digits). Before the program runs every key is kept, and named once it runs.
  function pressKey(code, text, repeat) {
    const ch = [...text].length === 1 ? text.codePointAt(0) : 0;
    gesture();
    toProgram(() => {
      const name = nameOf(code, text);
      if (name >= 0 || ch !== 0) delivered(Module._page_key(name, repeat ? 1 : 0, ch));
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
    if (event.ctrlKey || event.altKey || event.metaKey) return;  // the browser's own
    if (!gameHasFocus()) return;
    const types = [...event.key].length === 1;
    // Before the program has said which keys it takes, a key that types nothing is kept, and the
    // browser keeps its own use of it meanwhile.
    if (contract && !types && nameOf(event.code, event.key) < 0) return;
    if (contract || types) event.preventDefault();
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
    const send = () => (key === 'Enter' ? pressKey('Enter', 'Enter', false) : type(key.codePointAt(0)));
    let pressed = false;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no text selection, no delay
      pressed = true;
      send();
    });
    button.addEventListener('click', () => {
      if (!pressed) send();
      pressed = false;
    });
  }

  // ---- the beep -----------------------------------------------------------------------------

  // The browser lets a page sound only after a key or a tap: the audio context is made at the
  // first one, and a beep asked before it waits and sounds then. The context is suspended
  // whenever the beeps have played, since a running context costs processor time.
  let maxQueued = 3;  // seconds of beeps waiting at most; a flood beyond is left out
  let linger = 1;     // seconds after the last beep before the context is suspended
  let samples = null;
  let sampleRate = 0;
  let audio = null;
  let beepBuffer = null;
  let queuedUntil = 0;
  let idleTimer = 0;
  let beepsEarly = 0;
  let gestured = false;

  function setBeep(beepSamples, rate, lingerSeconds, mostSeconds) {
    samples = beepSamples;
    sampleRate = rate;
    linger = lingerSeconds;
    maxQueued = mostSeconds;
    if (gestured) makeAudio();
  }

  function makeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (audio || !samples || !Context) return;  // no sound: the beeps are silent
    try {
      audio = new Context();
      beepBuffer = audio.createBuffer(1, samples.length, sampleRate);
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
    if (audio.state === 'running') state.audioRuns++;
    const waiting = Math.min(beepsEarly, Math.floor(maxQueued / beepBuffer.duration) + 1);
    state.beepsLeftOut += beepsEarly - waiting;
    beepsEarly = 0;
    for (let i = 0; i < waiting; i++) queueBeep();
    suspendWhenPlayed();
  }

  // A key or a tap: the first makes the audio context, for the beeps waiting and all later ones.
  function gesture() {
    if (gestured) return;
    gestured = true;
    makeAudio();
  }

  function beep() {
    state.beeps++;
    if (!audio) {
      beepsEarly++;
      return;
    }
    queueBeep();
    if (audio.state !== 'running') audio.resume().catch(() => {});
    suspendWhenPlayed();
  }

  function queueBeep() {
    const now = audio.currentTime;
    const at = Math.max(now, queuedUntil);
    if (at - now > maxQueued) {
      state.beepsLeftOut++;
      return;
    }
    const source = audio.createBufferSource();
    source.buffer = beepBuffer;
    source.connect(audio.destination);
    source.start(at);
    queuedUntil = at + beepBuffer.duration;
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
    state.running = false;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // ---- the service worker -------------------------------------------------------------------

  // It keeps the page's files for playing offline. It is fetched past the HTTP cache, so a new
  // build's worker is found at the next load.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(() => {});
    });
  }

  focusTyping();

  return {
    page: {
      start, show, put, placed: setPlaced, speak, waitForKey, waitFor, beep, setBeep, fullScreen,
      wholeScale, ended, state, picture, toProgram,
      // For the pointer (pointer.js): a key came for the program; a tap lets the sound play; the
      // program's constants, once it runs.
      woken, gesture, contract: () => contract,
    },
    canvas,
    // The program's files carry the build's version, as this script does.
    locateFile: (file) => file + version,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
