// What a new player meets on the page besides the game: the help (the button 遊び方 and F1, a
// modal dialog; the key that closes it never reaches the game), the sound (F9 and the button
// 音, kept), each beep seen as a flash of the picture's frame (F8 switches it, kept), the
// replay's pause in the status line, and a page that cannot start saying why, with a way to
// try again.
import * as h from './harness.mjs';

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const context = await browser.createBrowserContext();
  const page = await h.open(browser, url, {context});
  const status = () => page.evaluate(() => document.getElementById('status').textContent);
  h.check(/F1 遊び方 help/.test(await status()), `the status line names the help: "${await status()}"`);

  // The help, by the button and by F1; a digit closes it and is not typed.
  await page.click('#help-open');
  const dialog = await page.evaluate(() => {
    const d = document.getElementById('help');
    return {open: d.open, modal: d.matches(':modal'), label: d.getAttribute('aria-labelledby'),
            rows: d.querySelectorAll('tbody tr').length, text: d.innerText};
  });
  h.check(dialog.open && dialog.modal && dialog.label === 'help-title',
          'the button opens the help as a modal dialog named by its title');
  h.check(dialog.rows >= 14 && /Goal/.test(dialog.text) && /F9/.test(dialog.text) &&
          /目的/.test(dialog.text), `the help holds the goal and ${dialog.rows} controls`);
  await page.keyboard.press('3');
  h.check(!(await page.evaluate(() => document.getElementById('help').open)), 'a key closes the help');
  await h.settled(page);
  let diff = h.difference(await h.canvasRgb(page), h.render('').rgb);
  h.check(diff.count === 0, `the key that closed the help reached nothing (${diff.count} pixels differ)`);
  await page.keyboard.press('F1');
  await page.waitForFunction(() => document.getElementById('help').open, {timeout: 5000});
  h.check(true, 'F1 opens the help');
  await page.keyboard.press('Escape');
  h.check(!(await page.evaluate(() => document.getElementById('help').open)), 'Escape closes it');
  await h.type(page, '2');
  await h.settled(page);
  diff = h.difference(await h.canvasRgb(page), h.render('2').rgb);
  h.check(diff.count === 0, `after the help the keys play again (${diff.count} pixels differ)`);

  // Refused placements: heard and seen, seen with the sound off (F9), heard only with F8.
  const flashes = () => page.evaluate(() => Module.page.status.flashes);
  await h.type(page, '1');
  await h.settled(page);
  let before = await flashes();
  await h.type(page, '1');  // its own pole: refused, beeps
  await page.waitForFunction(() => document.getElementById('area').classList.contains('flash'),
                             {timeout: 2000}).then(() => h.check(true, 'a refused placement flashes the frame'),
                                                   () => h.check(false, 'a refused placement flashes the frame'));
  await page.keyboard.press('F9');
  await page.waitForFunction(() => !Module.page.status.sound, {timeout: 5000});
  h.check(/音 切/.test(await status()), `F9: the status line says the sound is off: "${await status()}"`);
  const audioBeeps = await page.evaluate(() => Module.page.state.audioRuns);
  before = await flashes();
  await h.type(page, '1');
  await h.settled(page);
  h.check(await flashes() > before, 'with the sound off a refused placement is still seen');
  h.check(await page.evaluate(() => Module.page.state.audioRuns) === audioBeeps,
          'with the sound off nothing plays');
  await page.click('#sound');
  h.check(await page.evaluate(() => Module.page.status.sound &&
                                    document.getElementById('sound').getAttribute('aria-pressed') === 'true'),
          'the button 音 turns the sound on again, and says so');
  await page.keyboard.press('F8');
  await page.waitForFunction(() => !Module.page.status.flash, {timeout: 5000});
  before = await flashes();
  await h.type(page, '1');
  await h.settled(page);
  h.check(await flashes() === before, 'with F8 a refusal flashes nothing');

  // The replay's pause, in the status line.
  await h.type(page, '013');
  await h.settled(page);
  await h.type(page, '5 ');
  await page.waitForFunction(() => /停止中/.test(document.getElementById('status').textContent),
                             {timeout: 10000}).then(() => h.check(true, 'the replay\'s pause is in the status line'),
                                                    () => h.check(false, 'the replay\'s pause is in the status line'));
  await h.type(page, ' ');
  await h.settled(page);
  h.check(!/停止中/.test(await status()), 'resumed, the status line no longer says paused');

  // Kept: the next visit starts with the flash off and the sound on.
  const again = await h.open(browser, url, {context});
  h.check(await again.evaluate(() => !Module.page.status.flash && Module.page.status.sound &&
                                     !document.getElementById('flash-on').checked),
          'the sound and the flash come back as left');

  // Where the browser refuses the page its storage the game still starts and plays, and the
  // status line says that it is not kept.
  const refused = await h.open(browser, url, {
    before: () => {
      const refuse = {
        get() {
          throw new DOMException('refused', 'SecurityError');
        },
      };
      Object.defineProperty(window, 'indexedDB', refuse);
      Object.defineProperty(window, 'localStorage', refuse);
    },
  });
  await h.type(refused, '2');
  await h.settled(refused);
  const unkept = await refused.evaluate(() => document.getElementById('status').textContent);
  diff = h.difference(await h.canvasRgb(refused), h.render('2').rgb);
  h.check(/保存されません/.test(unkept) && diff.count === 0,
          `storage refused: the game plays (${diff.count} pixels differ) and the line says "${unkept}"`);
  await refused.close();

  // A page that cannot start says why within a few seconds, logs it, and offers to try again.
  const failing = [
    ['its WebAssembly missing', {missing: 'karometteran.wasm'}, /見つかりません/, /karometteran\.wasm/],
    ['its script missing', {missing: 'karometteran.js'}, /見つかりません/, /karometteran\.js/],
    ['a network error', {abort: 'karometteran.wasm'}, /ネットワーク|見つかりません/, /wasm/],
    ['no WebAssembly', {noWasm: true}, /WebAssembly/, /WebAssembly/],
  ];
  for (const [what, how, said, logged] of failing) {
    const tab = await h.newPage(browser, {
      before: how.noWasm ? () => { delete window.WebAssembly; } : null});
    const log = [];
    tab.on('console', (message) => log.push(message.text()));
    await tab.setRequestInterception(true);
    tab.on('request', (request) => {
      const file = new URL(request.url()).pathname.split('/').pop();
      if (file === how.missing) {
        request.respond({status: 404, body: ''});
      } else if (file === how.abort && request.method() === 'GET') {
        request.abort('failed');
      } else {
        request.continue();
      }
    });
    const began = Date.now();
    await tab.goto(url);
    const shown = await tab.waitForFunction(
        () => document.getElementById('retry') && document.getElementById('loading').textContent,
        {timeout: 8000}).then((text) => text.jsonValue(), () => '');
    const seconds = (Date.now() - began) / 1000;
    h.check(said.test(shown) && seconds < 8,
            `${what}: the page says "${shown}" after ${seconds.toFixed(1)} s`);
    h.check(log.some((line) => /cannot start/.test(line) && logged.test(line)),
            `${what}: the cause is logged (${log.filter((l) => /cannot start/.test(l)).join('; ')})`);
    await tab.close();
  }
});
