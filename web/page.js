// The page around the program: it gathers the page's parts, a module each, into what the
// program (karometteran.js) finds as Module, and then loads the program. Every call between the
// two is listed in web_backend's page_contract.h, and the constants both need (the picture's
// size, the keys' names, the beep's timing) come from the program at start. The parts import
// nothing of one another: each is given here what it needs of the others.
import {makeBeep} from './beep.js';
import {makeCanvas} from './canvas.js';
import {makeHelp} from './help.js';
import {keep} from './keep.js';
import {makeKeys} from './keys.js';
import {registerWorker} from './offline.js';
import {makePointer} from './pointer.js';
import {makeSpeech} from './speech.js';
import {makeStatus} from './status.js';
import {makeTouch} from './touch.js';
import {makeWaits} from './waits.js';

// The build's version, from this module's own address: the program's files carry it too.
const version = new URL(import.meta.url).search;

// What the page is doing, for anyone who asks (the tests do); each part keeps its own fields.
const state = {
  running: false, // whether the program runs and takes keys
  pictures: 0, // pictures put into the canvas
  firstPicture: 0, // performance.now() of the first
  lastPicture: 0, // ... and of the last
  waiting: null, // 'key' while the program waits for a key, 'time' in a timed wait
  reads: 0, // waits for a key begun
  ended: null, // the program's exit status once it has ended
  keysDropped: 0, // keys the full buffer had no room for
  keysEarly: 0, // keys typed before the program ran, given to it once it did
  scale: 0, // device pixels per picture pixel, or 0 where that is no whole number
  place: null, // the picture's place on the canvas in device pixels: x, y, width, height
  whole: false, // whether F10 asked for whole multiples only
  beeps: 0, // beeps the program asked for
  beepsLeftOut: 0, // ... of which were not played, as many seconds of beeps waiting as may
  audio: 'none', // the audio context's state ('none' until the first key or tap)
  audioRuns: 0, // times it began to run
  spoken: '', // what the live region says
};

// The program's constants (page_contract.h), from start() on.
let constants = null;
const contract = () => constants;

// The program: emscripten's Module, which its exports (_page_key, ...) join once it runs.
const program = {
  canvas: document.getElementById('screen'),
  keep,
  // The program's files carry the build's version, as this module does.
  locateFile: (file) => file + version,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  // The loader gave up (a file missing, a network error): the page says why (start.js).
  onAbort: (what) =>
    document.dispatchEvent(new CustomEvent('programaborted', {detail: String(what)})),
};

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

const waits = makeWaits({state});
const beep = makeBeep({state, contract});
const canvas = makeCanvas({program, state, contract, keep});
const speech = makeSpeech({state});
const {gesture} = beep;
const {woken} = waits;
const keys = makeKeys({program, state, contract, toProgram, gesture, woken});
const touch = makeTouch({keys, place: canvas.place});
const pointer = makePointer({program, state, contract, gesture, woken});
// Back to the game from the help or a button of the line: the keys go to it again.
const toGame = () => touch.focusTyping();
const help = makeHelp({toGame});
const status = makeStatus({keep, toGame});
document.getElementById('full').addEventListener('click', toGame);

// A beep: seen (unless F8 said not), and heard unless F9 said not.
function beeped() {
  status.beeped();
  if (status.state.sound) {
    beep.beep();
  } else {
    state.beeps++;
  }
}

// The program runs, with its constants.
function start(given) {
  constants = given;
  document.dispatchEvent(new Event('programstarted'));
  help.fill(given.help);
  status.start(given.status);
  state.running = true;
  state.keysEarly = early.length;
  beep.start();
  for (const call of early.splice(0)) call();
}

// The program has ended, with its status.
function ended(status) {
  state.ended = status;
  state.waiting = null;
  state.running = false;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}
document.getElementById('again').addEventListener('click', () => location.reload());

// The program's status after its name: the page's title, as the window's.
function title(text) {
  document.title = text;
}

// Module.page: what the program calls (page_contract.h).
program.page = {
  start,
  show: canvas.show,
  put: canvas.put,
  placed: canvas.placed,
  speak: speech.speak,
  waitForKey: waits.waitForKey,
  waitFor: waits.waitFor,
  beep: beeped,
  setBeep: beep.setBeep,
  fullScreen: canvas.fullScreen,
  wholeScale: canvas.wholeScale,
  ended,
  cursor: pointer.cursor,
  title,
  // The runtime's own keys and what it says beside the picture (status.js, help.js).
  toggleSound: status.toggleSound,
  toggleFlash: status.toggleFlash,
  showHelp: help.open,
  paused: status.paused,
  programSays: status.program,
  // For anyone who asks (the tests do): the page's state and the program's picture.
  state,
  picture: canvas.picture,
  help: help.state,
  status: status.state,
};

registerWorker();
touch.focusTyping();

// The one global of the page: emscripten's program finds its Module there. Then the program
// itself, fetched already (index.html preloads it).
globalThis.Module = program;
const script = document.createElement('script');
script.src = program.locateFile('karometteran.js');
script.async = true;
script.addEventListener('error', () => console.warn(`karometteran: ${script.src} did not load`));
document.body.append(script);
