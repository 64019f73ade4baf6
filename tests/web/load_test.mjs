// While the program loads the page says so, keys typed and keys tapped meanwhile are kept and
// given to the program in order once it runs, and turning the page (any resize) meanwhile
// raises no error.
import * as h from './harness.mjs';

h.run(async () => {
  const {url} = await h.serve(h.WEB_DIR, {delay: (file) => (file.startsWith('karometteran.') ? 1500 : 0)});
  const browser = await h.launch();
  const page = await h.newPage(browser, {width: 800, height: 600, touch: true});
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (['error', 'warning', 'warn'].includes(message.type())) problems.push(`console: ${message.text()}`);
  });
  await page.goto(url, {waitUntil: 'domcontentloaded'});

  const early = await page.evaluate(() => ({
    text: document.getElementById('loading').hidden ? '' : document.getElementById('loading').textContent,
    running: Module.page.state.running,
  }));
  h.check(!early.running && early.text === '読み込み中…', `the page says "${early.text}" while the program loads`);

  // Return (a key the program names), a key, a resize, a tap, a turn of the phone, a key: all
  // before the program runs.
  await h.type(page, '\r2');
  await page.setViewport({width: 600, height: 800, hasTouch: true});
  await page.tap('#keys button[data-key="1"]');
  await page.setViewport({width: 800, height: 600, hasTouch: true});
  await h.type(page, '3');
  const kept = await page.evaluate(() => Module.page.state.running);
  h.check(!kept, 'the keys came before the program ran');

  await h.settled(page);
  h.check(await page.evaluate(() => document.getElementById('loading').hidden), 'the text is gone with the first picture');
  h.check(await page.evaluate(() => Module.page.state.keysEarly) === 4, 'four keys were kept for the program');
  const want = h.render('\r213');
  const diff = h.difference(await h.canvasRgb(page), want.rgb);
  const beeps = await page.evaluate(() => Module.page.state.beeps);
  h.check(beeps === want.beeps, `the refused Return beeped: ${beeps} beeps, render counts ${want.beeps}`);
  h.check(diff.count === 0, `they were given to it in order (${diff.count} pixels differ from render's for Return, 2, 1, 3)`);
  h.check(problems.length === 0, `no error or warning on the console (${problems.join('; ') || 'none'})`);
});
