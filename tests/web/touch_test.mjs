// The on-screen keys: shown where there is touch, below the picture and clear of it, labelled as
// the game's legend labels its commands; tapped, they play a game exactly as the keyboard's keys
// do, the hint button as the hint key. On a computer the row is not shown.
import * as h from './harness.mjs';

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();

  const computer = await h.open(browser, url);
  h.check(await computer.evaluate(() => getComputedStyle(document.getElementById('keys')).display === 'none'),
          'a computer shows no on-screen keys');
  await computer.close();

  const page = await h.open(browser, url, {width: 800, height: 600, ratio: 2, touch: true});
  const layout = await page.evaluate(() => {
    const row = document.getElementById('keys').getBoundingClientRect();
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const labels = [...document.querySelectorAll('#keys button')].map((b) => b.textContent);
    return {row: {left: row.left, top: row.top, width: row.width, height: row.height},
            canvas: {right: canvas.right, bottom: canvas.bottom}, labels};
  });
  // On its side the keys stand beside the picture, upright below it: never over it.
  h.check(layout.row.height > 0 && (layout.canvas.bottom <= layout.row.top + 0.01 ||
                                    layout.canvas.right <= layout.row.left + 0.01),
          `the keys are shown beside or below the picture (picture to ${layout.canvas.right}, ` +
          `${layout.canvas.bottom}; keys from ${layout.row.left}, ${layout.row.top})`);
  // The legend the game draws holds each command's label.
  const legend = h.renderText('2');
  for (const label of layout.labels.filter((l) => /^[５-９]：/.test(l))) {
    h.check(legend.includes(label), `the key "${label}" is labelled as in the game's legend`);
  }

  const tap = (key) => page.tap(`#keys button[data-key="${key === '\r' ? 'Enter' : key}"]`);
  let keys = '';
  async function play(label, more) {
    for (const key of more) await tap(key);
    keys += more;
    await h.settled(page);
    const diff = h.difference(await h.canvasRgb(page), h.render(keys).rgb);
    h.check(diff.count === 0, `${label}: tapped keys give render's picture (${diff.count} pixels differ)`);
  }
  await play('deal', '2');
  // Solved with taps alone, then a replay stopped by the Return key and a take-back.
  await play('solved', '121323232131');
  await play('replay stopped', '5\r');
  await play('undone', '6');
  await play('new number', '83');
  // The hint button alone solves three disks a set in the fewest moves, and the title and the
  // status line say so.
  for (let press = 0; press < 36; press++) await tap('F2');
  await h.settled(page);
  const hinted = h.difference(await h.canvasRgb(page), h.render(keys, 36).rgb);
  h.check(hinted.count === 0, `solved by the hint button: render's picture (${hinted.count} pixels differ)`);
  const said = await page.evaluate(() => ({title: document.title, line: Module.page.status.text}));
  h.check(said.title === 'カロメッテラン - 18回で完成（最少 18回）', `the title once solved: ${said.title}`);
  h.check(said.line.startsWith('18回で完成（最少 18回）'), `the status line once solved: ${said.line}`);
  const focused = await page.evaluate(() => document.activeElement?.id ?? '');
  h.check(focused !== 'typing', 'tapping brings up no keyboard (the text field has no focus)');
});
