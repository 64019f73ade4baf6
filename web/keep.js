// The game kept in the browser's storage between visits: the program's journal (see the
// runtime's keeper) in the origin's IndexedDB, each prompt's addition written at once in a
// transaction of strict durability, so that a reload, a closed tab, one the browser discarded
// or a browser killed comes back where it was; and the page's F10, F9 and F8 choices (in
// localStorage). One tab keeps the game at a time (a Web Lock); another plays without. Where the
// storage is refused or full, the game plays as before and says so once. The last few journals
// set aside are kept, the oldest removed. The program reaches it as Module.keep
// (page_journal_store.cpp).

export const keep = (() => {
  const DATABASE = 'karometteran';
  const PIECES = 'journal'; // the journal kept, in pieces: a whole journal, then what was added
  const ASIDE = 'aside'; // journals set aside, by name
  const ASIDE_KEPT = 5;
  const EARLIER = 'karometteran.journal'; // where earlier versions kept it, in localStorage
  const WHOLE = 'karometteran.whole';
  const SOUND = 'karometteran.sound';
  const FLASH = 'karometteran.flash';
  const LOCK = 'karometteran.journal';

  // For anyone who asks (the tests do).
  const state = {
    keeping: false, // whether this tab keeps the game
    refused: null, // why it cannot, once said
    saves: 0, // writings given
    written: 0, // writings on the disk
  };

  let settings = null; // localStorage, for F10's choice and the journal of earlier versions
  try {
    settings = window.localStorage;
  } catch {
    settings = null;
  }

  function cannot(why) {
    if (state.refused) return;
    state.refused = why;
    console.warn(
      `karometteran: the game cannot be kept (${why}); it plays on, but what follows will not come back`,
    );
    // Said beside the picture too (status.js).
    document.dispatchEvent(new CustomEvent('notkept', {detail: why}));
  }

  // Why a writing failed, as the player is told it.
  function failure(error) {
    const name = error?.name ?? 'an error';
    return name === 'QuotaExceededError'
      ? "the page's storage is full"
      : `the page's storage refuses it: ${name}`;
  }

  let db = null;
  let failed = false; // a writing failed: nothing more is written, lest a piece be missing

  function request(r) {
    return new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const opening = window.indexedDB.open(DATABASE, 1);
      opening.onupgradeneeded = () => {
        opening.result.createObjectStore(PIECES, {autoIncrement: true});
        opening.result.createObjectStore(ASIDE);
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
      opening.onblocked = () => reject(new DOMException('blocked', 'InvalidStateError'));
    });
  }

  // A writing on the disk before it is said done (strict durability); settles when it is, or
  // when it failed.
  function writing(stores, work) {
    state.saves++;
    if (failed || db === null) return Promise.resolve();
    let transaction;
    try {
      transaction = db.transaction(stores, 'readwrite', {durability: 'strict'});
      work(transaction);
    } catch (error) {
      failed = true;
      cannot(failure(error));
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      transaction.oncomplete = () => {
        state.written++;
        resolve();
      };
      transaction.onabort = () => {
        failed = true;
        cannot(failure(transaction.error));
        resolve();
      };
    });
  }

  function joined(pieces) {
    const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  // Bytes from the text earlier versions kept (base64), or its own bytes when it is none.
  function decode(text) {
    try {
      const binary = atob(text);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return bytes;
    } catch {
      return new TextEncoder().encode(text); // not even base64: the program sets it aside
    }
  }

  // The journal of an earlier version, in localStorage, moved into the database; one too big
  // for the database is cleared, said in one line.
  async function moveEarlier(pieces) {
    let text = null;
    try {
      text = settings?.getItem(EARLIER) ?? null;
    } catch {
      text = null;
    }
    if (text === null) return pieces;
    if (pieces.length === 0) {
      const bytes = decode(text);
      try {
        const transaction = db.transaction(PIECES, 'readwrite', {durability: 'strict'});
        transaction.objectStore(PIECES).add(bytes);
        await new Promise((resolve, reject) => {
          transaction.oncomplete = resolve;
          transaction.onabort = () => reject(transaction.error);
        });
        pieces = [bytes];
      } catch (error) {
        console.warn(
          `karometteran: the game kept by an earlier version (${text.length} bytes) is too big ` +
            `to move (${failure(error)}): it is cleared`,
        );
      }
    }
    settings.removeItem(EARLIER);
    return pieces;
  }

  let loaded = null; // the journal found at the start
  // Settles with whether this tab keeps the game: it has the storage and the lock, which it
  // holds until it goes; the journal kept is read meanwhile.
  async function open() {
    try {
      if (!window.indexedDB) throw new DOMException('no IndexedDB', 'NotSupportedError');
      db = await openDatabase();
    } catch (error) {
      cannot(`the browser refuses the page its storage: ${error?.name ?? error}`);
      return false;
    }
    const locked = await new Promise((resolve) => {
      if (!navigator.locks) {
        resolve(true); // no locks to be had: the one tab there usually is keeps it
        return;
      }
      navigator.locks
        .request(LOCK, {ifAvailable: true}, (lock) => {
          if (!lock) {
            cannot('another tab keeps its game');
            resolve(false);
            return undefined;
          }
          resolve(true);
          return new Promise(() => {}); // held for the page's life
        })
        .catch((error) => {
          cannot(`no lock to be had: ${error.message}`);
          resolve(false);
        });
    });
    if (!locked) return false;
    try {
      const reading = db.transaction(PIECES, 'readonly');
      let pieces = await request(reading.objectStore(PIECES).getAll());
      pieces = await moveEarlier(pieces.map((piece) => new Uint8Array(piece)));
      loaded = pieces.length === 0 ? null : joined(pieces);
    } catch (error) {
      cannot(`the page's storage cannot be read: ${error?.name ?? error}`);
      return false;
    }
    state.keeping = true;
    return true;
  }

  // The journal kept: its length in bytes, or -1 for none; its bytes wait for copyLoaded.
  function load() {
    if (!state.keeping || loaded === null) return -1;
    return loaded.length;
  }

  // The bytes load() found, into memory at an offset; then they are let go.
  function copyLoaded(memory, offset) {
    if (loaded !== null) memory.set(loaded, offset);
    loaded = null;
  }

  // This whole journal in place of the one kept; settles when it is on the disk. The bytes are
  // copied at once: the program's memory they lie in changes meanwhile.
  function save(bytes) {
    if (!state.keeping) return Promise.resolve();
    const copy = bytes.slice();
    return writing(PIECES, (transaction) => {
      const pieces = transaction.objectStore(PIECES);
      pieces.clear();
      pieces.add(copy);
    });
  }

  // Bytes added at the end of the journal kept: a prompt costs what it added.
  function append(bytes) {
    if (!state.keeping) return Promise.resolve();
    const copy = bytes.slice();
    return writing(PIECES, (transaction) => transaction.objectStore(PIECES).add(copy));
  }

  function forget() {
    if (!state.keeping) return Promise.resolve();
    return writing(PIECES, (transaction) => transaction.objectStore(PIECES).clear());
  }

  // The kept journal under a name of its own, the last few kept; gives where it went, or ''.
  // Where the storage is too full to hold the copy, the journal is cleared, said in one line.
  function setAside() {
    if (!state.keeping || failed) return '';
    const name = `${new Date().toISOString()}-${state.saves}`;
    state.saves++;
    let transaction;
    try {
      transaction = db.transaction([PIECES, ASIDE], 'readwrite', {durability: 'strict'});
    } catch {
      return '';
    }
    const pieces = transaction.objectStore(PIECES);
    const aside = transaction.objectStore(ASIDE);
    const all = pieces.getAll();
    all.onsuccess = () => {
      aside.put(joined(all.result.map((piece) => new Uint8Array(piece))), name);
      pieces.clear();
      const names = aside.getAllKeys();
      names.onsuccess = () => {
        const old = names.result.sort().slice(0, Math.max(0, names.result.length - ASIDE_KEPT));
        for (const key of old) aside.delete(key);
      };
    };
    transaction.oncomplete = () => state.written++;
    transaction.onabort = () => {
      console.warn(
        `karometteran: the game kept cannot be set aside (${failure(transaction.error)}): it is cleared`,
      );
      writing(PIECES, (clearing) => clearing.objectStore(PIECES).clear());
    };
    return `the page's storage as ${ASIDE} ${name}`;
  }

  // The names of the journals set aside (the tests ask).
  async function asides() {
    if (db === null) return [];
    return request(db.transaction(ASIDE, 'readonly').objectStore(ASIDE).getAllKeys());
  }

  // F10's choice: whole multiples only.
  function whole() {
    try {
      return settings !== null && settings.getItem(WHOLE) === 'yes';
    } catch (error) {
      console.warn(`karometteran: the page's choice of F10 is not read: ${error.name}`);
      return false;
    }
  }
  function setWhole(on) {
    try {
      if (settings) settings.setItem(WHOLE, on ? 'yes' : 'no');
    } catch (error) {
      // not kept; the page goes on as chosen
      console.warn(`karometteran: the page's choice of F10 is not kept: ${error.name}`);
    }
  }

  // The sound (F9) and the beep's flash (F8), as the player last left them: both on at first.
  function choice(name) {
    try {
      return settings === null || settings.getItem(name) !== 'no';
    } catch (error) {
      console.warn(`karometteran: the page's choice ${name} is not read: ${error.name}`);
      return true;
    }
  }
  function setChoice(name, on) {
    try {
      if (settings) settings.setItem(name, on ? 'yes' : 'no');
    } catch (error) {
      // not kept; the page goes on as chosen
      console.warn(`karometteran: the page's choice ${name} is not kept: ${error.name}`);
    }
  }
  const sound = () => choice(SOUND);
  const setSound = (on) => setChoice(SOUND, on);
  const flash = () => choice(FLASH);
  const setFlash = (on) => setChoice(FLASH, on);

  return {
    open,
    load,
    copyLoaded,
    save,
    append,
    forget,
    setAside,
    asides,
    whole,
    setWhole,
    sound,
    setSound,
    flash,
    setFlash,
    state,
  };
})();
