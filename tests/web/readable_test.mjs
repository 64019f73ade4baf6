// The page for a screen reader and the keyboard alone: its live region says what the screen
// says (the prompt, the move number, each pole's disks, a refusal asked again), the on-screen
// keys are buttons that a click from the keyboard presses, Tab moves the focus on instead of
// being taken by the game, and the page may be zoomed.
import * as h from './harness.mjs';

// Every name in the accessibility tree.
async function names(page) {
  const tree = await page.accessibility.snapshot({interestingOnly: false});
  const all = [];
  const walk = (node) => {
    if (node.name) all.push(node.name);
    for (const child of node.children ?? []) walk(child);
  };
  walk(tree);
  return all;
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url);
  const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  h.check(!/user-scalable\s*=\s*no|maximum-scale/.test(viewport), `zoom is allowed (${viewport})`);

  const said = async (what, wanted) => {
    const all = await names(page);
    for (const text of wanted) h.check(all.includes(text), `${what}: the accessibility tree says "${text}"`);
  };
  await said('at the start', ['円盤の数を入力して！（２から５枚）?']);
  await h.type(page, '2');
  await h.settled(page);
  await said('dealt', ['円盤の数は、 2 枚', '1 回目', '移動する', '１：白2 白1', '２：青2 青1', '３：なし']);
  await h.type(page, '131');
  await h.settled(page);
  await said('a disk lifted', ['2 回目', '移動先の', '１：灰2', '３：白1']);

  // A refused placement changes nothing on the screen; the prompt is said once more.
  const before = await page.evaluate(() => {
    window.spokenChanges = 0;
    new MutationObserver((list) => (window.spokenChanges += list.length))
      .observe(document.getElementById('spoken'), {subtree: true, childList: true, characterData: true});
  });
  await h.type(page, '3');
  await h.settled(page);
  h.check(await page.evaluate(() => window.spokenChanges) > 0, 'a refused placement is said again');
  await h.type(page, '0');
  await h.settled(page);

  // Tab leaves the game's key field and goes on through the page.
  await page.focus('#typing');
  await page.keyboard.press('Tab');
  const next = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  h.check(next !== 'typing', `Tab moves the focus on (to ${next})`);
  await page.close();

  // On a touch screen, an on-screen key pressed from the keyboard (focused, then Return) plays.
  const touch = await h.open(browser, url, {width: 800, height: 600, touch: true});
  const buttons = await touch.evaluate(() => [...document.querySelectorAll('#keys .row > *')]
    .every((e) => e.tagName === 'BUTTON' && e.type === 'button'));
  h.check(buttons, 'the on-screen keys are buttons');
  await touch.focus('#keys button[data-key="2"]');
  await touch.keyboard.press('Enter');
  await h.settled(touch);
  await touch.focus('#keys button[data-key="1"]');
  await touch.keyboard.press('Space');
  await h.settled(touch);
  const diff = h.difference(await h.canvasRgb(touch), h.render('21').rgb);
  h.check(diff.count === 0, `keys clicked from the keyboard play (${diff.count} pixels differ from render's)`);
  h.check(await touch.evaluate(() => document.activeElement.dataset.key) === '1',
          'the focus stays on the key pressed');
});
