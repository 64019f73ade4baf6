// How to play, on the page: the runtime's help (its goal and every control, Japanese with
// English beside it, from the program's own table, its contract's "help") in a modal dialog,
// opened by the button 遊び方 or by F1. Any key but Tab closes it (Tab moves between its
// controls), and the key that closes it reaches nothing else; the game's picture stays as it is
// beneath. Closed, it gives the keys back to the game (toGame).

export function makeHelp({toGame}) {
  const dialog = document.getElementById('help');
  const opener = document.getElementById('help-open');
  const closer = document.getElementById('help-close');
  const body = document.getElementById('help-body');

  const state = {open: false, opened: 0};

  // Text in English, marked as such for a screen reader.
  function english(text) {
    const span = document.createElement('span');
    span.lang = 'en';
    span.textContent = text;
    return span;
  }

  // Text shown only by the keyboard or only by touch (page.css).
  function marked(className, text) {
    const span = document.createElement('span');
    span.className = className;
    span.textContent = text;
    return span;
  }

  // The program's table: the dialog's words, once it runs.
  function fill(help) {
    document
      .getElementById('help-title')
      .replaceChildren(`${help.title[0]}\u3000`, english(help.title[1]));
    body.replaceChildren();
    for (const [japanese, inEnglish] of help.goal) {
      const p = document.createElement('p');
      p.append(japanese, document.createElement('br'), english(inEnglish));
      body.append(p);
    }
    const table = document.createElement('table');
    const head = table.createTHead().insertRow();
    for (const [text, lang] of [
      ['キー', 'ja'],
      ['日本語', 'ja'],
      ['What it does', 'en'],
    ]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.lang = lang;
      th.textContent = text;
      head.append(th);
    }
    const rows = table.createTBody();
    // Played by touch, a row names its button or on-screen key, and a row of a key that a touch
    // screen has none of is left out (page.css).
    for (const [keys, japanese, inEnglish, touch = keys] of help.rows) {
      const row = rows.insertRow();
      const th = document.createElement('th');
      th.scope = 'row';
      th.textContent = keys;
      if (touch === '') {
        row.className = 'keyboard';
      } else if (touch !== keys) {
        th.replaceChildren(marked('keyboard', keys), marked('by-touch', touch));
      }
      row.append(th);
      row.insertCell().textContent = japanese;
      row.insertCell().append(english(inEnglish));
    }
    body.append(table);
    opener.disabled = false;
  }

  function open() {
    if (state.open || opener.disabled) return;
    state.open = true;
    state.opened++;
    dialog.showModal();
    closer.focus({preventScroll: true});
    document.getElementById('help-scroll').scrollTop = 0;
  }

  function close() {
    if (!state.open) return;
    dialog.close();
    state.open = false;
    toGame(); // at once: the next key is the game's
  }
  dialog.addEventListener('close', () => {
    if (!state.open) return;
    state.open = false;
    toGame();
  });

  // Every key goes to the dialog while it is open: Tab moves the focus, Space and Return press
  // the focused control but the close button's, which any other key is as well. None reaches
  // the game.
  document.addEventListener(
    'keydown',
    (event) => {
      if (!state.open) return;
      event.stopImmediatePropagation();
      if (event.key === 'Tab') return;
      const at = document.activeElement;
      if ((event.key === ' ' || event.key === 'Enter') && at !== closer && dialog.contains(at)) {
        return;
      }
      event.preventDefault();
      close();
    },
    true,
  );
  // A press beside the dialog's box closes it too.
  dialog.addEventListener('click', (event) => {
    if (event.target === dialog) close();
  });
  opener.addEventListener('click', open);
  closer.addEventListener('click', close);

  return {fill, open, close, state};
}
