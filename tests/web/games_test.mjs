// The scripted games of the window test, typed into the page as real key events: at every wait
// for a key the canvas holds exactly the picture build/render draws for the same keys, and the
// beeps that reached Web Audio are the ones render counts. Keypad keys and full-width digits
// from an input method play like the main keys; command 9 ends the game.
import * as h from './harness.mjs';

// Counts the beeps the page starts through Web Audio.
function countBeeps() {
  window.beepsStarted = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.beepsStarted++;
    return start.apply(this, args);
  };
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url, {before: countBeeps});

  let keys = '';
  // Types the keys (a function types them its own way), waits for the game to sit in a key
  // read, and compares the canvas and the beeps with render's for all keys typed so far.
  async function step(label, more, typeThem = () => h.type(page, more)) {
    await typeThem();
    keys += more;
    await h.settled(page);
    const want = h.render(keys);
    const got = await h.canvasRgb(page);
    const diff = h.difference(got, want.rgb);
    if (!h.check(diff.count === 0, `${label}: the canvas is render's picture` +
                 (diff.count ? ` (${diff.count} pixels differ, first at ${diff.first.x},${diff.first.y})` : ''))) {
      h.keep(`${label}.page`, got);
      h.keep(`${label}.render`, want.rgb);
    }
    // Before the first key no sound may start: the beeps asked wait for it. Keys typed faster
    // than their beeps play queue at most 3 s of them; the rest are left out.
    const [asked, started, leftOut] = await page.evaluate(
        () => [Module.page.state.beeps, window.beepsStarted, Module.page.state.beepsLeftOut]);
    h.check(asked === want.beeps && started + leftOut === (keys === '' ? 0 : asked),
            `${label}: ${asked} beeps asked, ${started} through Web Audio and ${leftOut} left out ` +
            `of a full queue, render counts ${want.beeps}`);
  }

  await step('start', '');
  const before = await page.evaluate(() => Module.page.state.audio);
  h.check(before === 'none', `no audio context before the first key (${before})`);
  await step('deal-2', '2');
  await step('deal-3-after-command-8', '83');
  await step('deal-4', '84');
  await step('deal-5', '85');
  // Two disks a set: lift the top disk of pole 1, move it to pole 3, then try the larger disk of
  // pole 1 onto the smaller one of pole 2 (refused, asked again), and put it back.
  await step('lifted', '821');
  await step('moved', '3');
  await step('refused', '12');
  await step('put-back', '0');
  await step('full-undo', '6666');
  await step('solved', '121323232131');
  // A replay stopped by the Return key typed at once: it stops at the end of the first step.
  await step('stopped-replay', '5\r');
  await step('undo-after-stop', '6');
  await step('refused-commands', '56x');
  // The keypad's digits and Enter, and full-width digits committed by an input method, are the
  // keys they stand for.
  await step('keypad', '821', () => h.type(page, ['Numpad8', 'Numpad2', 'Numpad1']));
  await step('full-width', '3', () => page.keyboard.sendCharacter('３'));
  // Composed first, then committed, as a Japanese input method does: only the committed text
  // counts.
  const cdp = await page.createCDPSession();
  await step('composed', '1', async () => {
    await cdp.send('Input.imeSetComposition', {text: '１', selectionStart: 1, selectionEnd: 1});
    await cdp.send('Input.insertText', {text: '１'});
  });
  await step('keypad-enter', '5\r', async () => {
    await h.type(page, ['Numpad5', 'NumpadEnter']);
  });
  // The main row of a French keyboard, unshifted, types "_" and '"' on the keys of 8 and 3: they
  // are 8 and 3 by their place. A row that types its digits types them once.
  await step('french-row', '83', () => page.evaluate(() => {
    for (const [code, key] of [['Digit8', '_'], ['Digit3', '"']]) {
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {code, key, bubbles: true}));
    }
  }));
  // Before them, numbers that name no key of the program's table type nothing.
  await step('digit-row', '12', () => page.evaluate(() => {
    for (const name of [-2, 4096, 2 ** 31 - 1]) Module._page_key(name, 0, 0);
    for (const [code, key] of [['Digit1', '1'], ['Digit2', '2']]) {
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {code, key, bubbles: true}));
    }
  }));

  await h.type(page, '9');
  await page.waitForFunction(() => Module.page.state.ended !== null, {timeout: 10000}).catch(() => {});
  const ended = await page.evaluate(() => Module.page.state.ended);
  h.check(ended === 0, `command 9 ends the game with status 0 (got ${ended})`);
  h.check(await page.evaluate(() => !document.getElementById('ended').hidden),
          'the page says the game has ended');
});
