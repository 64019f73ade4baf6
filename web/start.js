// The page's start, watched on its own, apart from every other part (so that it still speaks
// when one of them does not load): where the program cannot start (a file of the page missing,
// a network error, a browser without WebAssembly, a start that never comes), the page says why
// in place of 読み込み中…, with a button that tries again, and logs the cause on the console.
// page.js tells it, by events on the document, that the program runs ('programstarted') or that
// its loader gave up ('programaborted', with what it said).

// How long the program may take to start before the page says that it does not.
const PATIENCE_MS = 10000;
// The build's version, from this module's own address: the program's files carry it too.
const version = new URL(import.meta.url).search;

const words = {
  webassembly: [
    'このブラウザでは遊べません（WebAssembly がありません）',
    'This browser cannot run the game: it has no WebAssembly.',
  ],
  missing: ['ゲームのファイルが見つかりません', 'A file of the game is missing on the server:'],
  network: [
    'ゲームのファイルを読み込めません（ネットワークの誤り）',
    'A file of the game could not be loaded: a network error.',
  ],
  slow: ['ゲームが始まりません', 'The game did not start: the network may be too slow.'],
  broken: ['ゲームを始められません', 'The game could not start:'],
};

let started = false;
let failed = false;

// Says why, once, and logs the cause.
function fail(kind, detail) {
  if (started || failed) return;
  failed = true;
  console.error(`karometteran: the page cannot start: ${kind}${detail ? ': ' + detail : ''}`);
  const loading = document.getElementById('loading');
  const [japanese, english] = words[kind];
  const said = document.createElement('span');
  said.textContent = japanese;
  const told = document.createElement('span');
  told.lang = 'en';
  told.textContent = english + (kind === 'missing' || kind === 'broken' ? ` ${detail}` : '');
  const again = document.createElement('button');
  again.type = 'button';
  again.id = 'retry';
  again.textContent = 'もう一度 Try again';
  again.addEventListener('click', () => location.reload());
  loading.replaceChildren(said, told, again);
  loading.classList.add('failed');
  loading.setAttribute('role', 'alert');
  loading.hidden = false;
  again.focus();
}

// A file that did not come: missing where the server says so, else the network's fault.
function notLoaded(url) {
  const name = new URL(url, location.href).pathname.split('/').pop();
  fetch(url, {method: 'HEAD', cache: 'no-store'})
    .then((answer) =>
      answer.ok ? fail('network', name) : fail('missing', `${name} (${answer.status})`),
    )
    .catch(() => fail('network', name));
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  fail('webassembly', 'the browser has no WebAssembly');
}
// A script or module of the page that did not load (such errors reach the window only on
// their way down to the element).
window.addEventListener(
  'error',
  (event) => {
    const at = event.target;
    if (at && at.tagName === 'SCRIPT' && at.src) notLoaded(at.src);
  },
  true,
);
// The program's loader gave up on its WebAssembly without a word of its own (a fetch refused):
// a promise rejected that nobody took.
window.addEventListener('unhandledrejection', (event) => {
  if (started) return;
  const reason = event.reason;
  const text = String((reason && reason.message) || reason);
  if (/fetch|wasm|WebAssembly/i.test(text)) {
    notLoaded('karometteran.wasm' + version);
  } else {
    fail('broken', text);
  }
});
document.addEventListener('programaborted', (event) => {
  const text = String(event.detail);
  if (/fetch|wasm|WebAssembly/i.test(text)) {
    notLoaded('karometteran.wasm' + version);
  } else {
    fail('broken', text);
  }
});
const patience = setTimeout(
  () => fail('slow', `nothing after ${PATIENCE_MS / 1000} s`),
  PATIENCE_MS,
);
document.addEventListener('programstarted', () => {
  started = true;
  clearTimeout(patience);
});
