// The game kept in the page's storage: a reload in a running replay, a closed tab, a paused
// replay and a browser killed a second after a move all come back at the last prompt exactly as
// build/render draws it, and the game goes on (6 undoes the last move); 9 ends it for good; a
// second tab keeps nothing; a corrupted journal starts a new game, said once, the bad one kept
// aside; a journal an earlier version kept in localStorage comes back; F10's choice is kept.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import * as h from './harness.mjs';

// A journal of the first form, as earlier versions kept it (base64 in localStorage): its header,
// its events (a key a read) and the CRC-32 of them all.
function firstForm(keys) {
  const bytes = Buffer.from(`karometteran journal 1 karometteran 1.0.0\n${[...keys].map((k) => 'R' + k).join('')}`);
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; bit++) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  crc = (crc ^ 0xffffffff) >>> 0;
  const tail = Buffer.alloc(4);
  tail.writeUInt32LE(crc);
  return Buffer.concat([bytes, tail]).toString('base64');
}

// Four disks a set and twenty moves of a solution.
const MOVES = '41213212123131312313132321212132323212131';

async function shows(page, keys, what) {
  const got = await h.canvasRgb(page);
  const want = h.render(keys).rgb;
  const {count, first} = h.difference(got, want);
  if (!h.check(count === 0, `${what}: the picture of '${keys.replaceAll('\r', '\\r')}'`)) {
    console.log(`  ${count} pixels differ, the first at ${JSON.stringify(first)}`);
    h.keep(what.replaceAll(' ', '-'), got);
  }
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const context = await browser.createBrowserContext();
  const said = [];
  const listen = (page) => page.on('console', (message) => said.push(message.text()));

  let page = await h.open(browser, url, {context});
  listen(page);
  await h.type(page, MOVES);
  await h.settled(page);
  await h.type(page, '5');
  await h.sleep(700);  // in the replay's pauses
  await page.reload();
  await h.settled(page);
  await shows(page, MOVES, 'a reload in a running replay');

  await h.type(page, '6');
  await h.settled(page);
  await shows(page, MOVES + '6', 'the game goes on: 6 undoes the 20th move');

  await h.type(page, '5 ');  // paused at its first step
  await h.sleep(500);
  await page.close();
  page = await h.open(browser, url, {context});
  listen(page);
  await shows(page, MOVES + '6', 'a tab closed in a paused replay');

  const second = await h.open(browser, url, {context});
  h.check(!(await second.evaluate(() => Module.keep.state.keeping)) &&
          /another tab/.test(await second.evaluate(() => Module.keep.state.refused)),
          'a second tab at once keeps nothing and says why');
  await shows(second, '', 'the second tab');
  await second.close();

  await page.keyboard.press('F10');
  await page.reload();
  await h.settled(page);
  h.check(await page.evaluate(() => Module.page.state.whole), 'F10\'s choice comes back');
  await page.keyboard.press('F10');

  await h.type(page, '9');
  await page.waitForFunction(() => Module.page.state.ended !== null);
  await page.reload();
  await h.settled(page);
  await shows(page, '', 'command 9 ends the game for good');

  await h.type(page, '213');
  await h.settled(page);
  // Damaged while the page waits at a prompt, writing nothing.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('karometteran');
    opening.onsuccess = () => {
      const transaction = opening.result.transaction('journal', 'readwrite');
      transaction.objectStore('journal').clear();
      transaction.objectStore('journal').add(new TextEncoder().encode('karometteran journal 2 x'));
      transaction.oncomplete = () => { opening.result.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
    opening.onerror = () => reject(opening.error);
  }));
  said.length = 0;
  await page.reload();
  await h.settled(page);
  await shows(page, '', 'a corrupted journal: a new game');
  const lines = said.filter((line) => /cannot come back/.test(line));
  h.check(lines.length === 1 && /moved to the page's storage as aside /.test(lines[0]),
          `said once where it went: ${JSON.stringify(lines)}`);
  const aside = await page.evaluate(() => Module.keep.asides());
  h.check(aside.length === 1, `the bad journal is kept aside: ${JSON.stringify(aside)}`);
  await page.close();

  // A journal an earlier version kept in localStorage comes back, moved into the database.
  const earlier = await h.newPage(browser, {before: `
    if (sessionStorage.getItem('planted') === null) {
      sessionStorage.setItem('planted', 'yes');
      localStorage.setItem('karometteran.journal', '${firstForm('313')}');
    }`});
  await earlier.goto(url);
  await h.settled(earlier);
  await shows(earlier, '313', 'the journal of an earlier version');
  h.check(await earlier.evaluate(() => localStorage.getItem('karometteran.journal') === null),
          'the earlier journal is moved out of localStorage');
  await earlier.close();

  // Where the browser refuses the page its storage, the game plays as before and says so once.
  said.length = 0;
  const refused = await h.newPage(browser, {before: () => {
    Object.defineProperty(window, 'indexedDB', {get() {
      throw new DOMException('The storage is refused', 'SecurityError');
    }});
  }});
  listen(refused);
  await refused.goto(url);
  await h.settled(refused);
  await h.type(refused, '213');
  await h.settled(refused);
  await shows(refused, '213', 'with the storage refused, the game plays');
  const cannot = said.filter((line) => /cannot be kept/.test(line));
  h.check(cannot.length === 1, `with the storage refused, said once: ${JSON.stringify(cannot)}`);

  // A browser killed a second after a move: started again on its profile, the move is there.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'page-killed-'));
  try {
    let killed = await h.launch({profile});
    let tab = await h.open(killed, url, {context: killed.defaultBrowserContext()});
    await h.type(tab, '213');
    await h.settled(tab);
    await h.sleep(1000);
    killed.process().kill('SIGKILL');
    await new Promise((resolve) => killed.process().once('exit', resolve));
    killed = await h.launch({profile});
    tab = await h.open(killed, url, {context: killed.defaultBrowserContext()});
    await shows(tab, '213', 'a browser killed a second after a move');
    await killed.close();
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
});
