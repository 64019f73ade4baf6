// The game kept in the browser's storage between visits: the program's journal (see the
// runtime's keeper) stored in the origin's localStorage at every prompt and again when the page
// is hidden or left, so a reload, a closed tab or one the browser discarded comes back where
// it was; and the page's F10 choice. One tab keeps the game at a time (a Web Lock); another
// plays without. Where the storage is refused, the game plays as before and says so once. The
// program reaches it as Module.keep (page_store.cpp).

export const keep = (() => {
  const JOURNAL = 'karometteran.journal';
  const WHOLE = 'karometteran.whole';
  const LOCK = 'karometteran.journal';

  // For anyone who asks (the tests do).
  const state = {
    keeping: false, // whether this tab keeps the game
    refused: null, // why it cannot, once said
    saves: 0, // journals stored
  };

  let storage = null;
  let storageRefused = ''; // why there is none, said when the game would be kept
  try {
    storage = window.localStorage;
    storage.setItem(WHOLE + '.probe', '1');
    storage.removeItem(WHOLE + '.probe');
  } catch (error) {
    storage = null;
    storageRefused = error.name;
  }

  function cannot(why) {
    if (state.refused) return;
    state.refused = why;
    console.warn(
      `karometteran: the game cannot be kept (${why}); it plays on, but will not come back`,
    );
  }

  // Bytes to text for the storage, and back.
  function encode(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return btoa(text);
  }
  function decode(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Settles with whether this tab keeps the game: it has the storage and the lock, which it
  // holds until it goes.
  function open() {
    if (!storage) {
      cannot(`the browser refuses the page its storage: ${storageRefused}`);
      return Promise.resolve(false);
    }
    if (!navigator.locks) {
      state.keeping = true; // no locks to be had: the one tab there usually is keeps it
      return Promise.resolve(true);
    }
    return new Promise((resolve) => {
      navigator.locks
        .request(LOCK, {ifAvailable: true}, (lock) => {
          if (!lock) {
            cannot('another tab keeps its game');
            resolve(false);
            return undefined;
          }
          state.keeping = true;
          resolve(true);
          return new Promise(() => {}); // held for the page's life
        })
        .catch((error) => {
          cannot(`no lock to be had: ${error.message}`);
          resolve(false);
        });
    });
  }

  // The journal kept: its length in bytes, or -1 for none; its bytes wait for copyLoaded.
  let loaded = null;
  function load() {
    loaded = null;
    if (!state.keeping) return -1;
    try {
      const text = storage.getItem(JOURNAL);
      journal = text === null ? null : decode(text);
      loaded = journal;
    } catch (error) {
      console.warn(`karometteran: the kept game is unreadable (${error.name}); it is set aside`);
      loaded = new Uint8Array(0); // not even base64: the program sets it aside
    }
    return loaded === null ? -1 : loaded.length;
  }

  // The bytes load() found, into memory at an offset; then they are let go.
  function copyLoaded(memory, offset) {
    if (loaded !== null) memory.set(loaded, offset);
    loaded = null;
  }

  let journal = null; // the journal kept, as bytes
  let latest = null; // what was stored last, stored again when the page goes
  function write() {
    if (latest === null) return;
    try {
      if (latest === '') {
        storage.removeItem(JOURNAL);
      } else {
        storage.setItem(JOURNAL, latest);
      }
    } catch (error) {
      cannot(`the storage is full or refused: ${error.name}`);
    }
  }

  function save(bytes) {
    if (!state.keeping) return;
    journal = bytes.slice();
    latest = encode(journal);
    state.saves++;
    write();
  }

  // Bytes added at the end of the journal kept.
  function append(bytes) {
    if (!state.keeping || journal === null) return;
    const longer = new Uint8Array(journal.length + bytes.length);
    longer.set(journal);
    longer.set(bytes, journal.length);
    save(longer);
  }

  function forget() {
    if (!state.keeping) return;
    journal = null;
    latest = '';
    write();
  }

  // The kept journal under a name of its own, deleting nothing; gives the name or ''.
  function setAside() {
    if (!state.keeping) return '';
    try {
      const text = storage.getItem(JOURNAL);
      if (text === null) return '';
      let name = `${JOURNAL}.bad-${new Date().toISOString()}`;
      for (let n = 1; storage.getItem(name) !== null; n++) name = `${JOURNAL}.bad-${n}`;
      storage.setItem(name, text);
      storage.removeItem(JOURNAL);
      journal = null;
      latest = null;
      return `the page's storage as ${name}`;
    } catch (error) {
      console.warn(`karometteran: the unreadable kept game cannot be set aside: ${error.name}`);
      return '';
    }
  }

  // The page is hidden or left: what was stored last is stored again, so that nothing waits.
  window.addEventListener('pagehide', write);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') write();
  });

  // F10's choice: whole multiples only.
  function whole() {
    try {
      return storage !== null && storage.getItem(WHOLE) === 'yes';
    } catch (error) {
      console.warn(`karometteran: the page's choice of F10 is not read: ${error.name}`);
      return false;
    }
  }
  function setWhole(on) {
    try {
      if (storage) storage.setItem(WHOLE, on ? 'yes' : 'no');
    } catch (error) {
      // not kept; the page goes on as chosen
      console.warn(`karometteran: the page's choice of F10 is not kept: ${error.name}`);
    }
  }

  return {open, load, copyLoaded, save, append, forget, setAside, whole, setWhole, state};
})();
