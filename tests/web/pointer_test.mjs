// The picture played by pointing: on a phone (2.625 device pixels a CSS pixel, portrait and
// landscape) taps and a drag of a finger, on a computer clicks of the mouse, each screen the
// picture build/render draws for the keys they stand for; a tap types once; touching the picture
// never scrolls or zooms it; the cursor is a hand over what acts.
import * as h from './harness.mjs';

// Picture pixels of the board: a pole's centre line, a height on it, the legend's lines.
const BOARD = h.board();
const poleX = (pole) => BOARD.poles[pole - 1];
const levelY = (level) => BOARD.levels[level - 1] + BOARD.levelHeight / 2;
const POLE_Y = 200;
const rowY = (row) => Math.floor((Math.floor(400 * row / 24) + Math.floor(400 * (row + 1) / 24)) / 2);
const LEGEND_X = 548;
const CANCEL_X = 8 * 74;

// The page's CSS point that shows a picture pixel.
function pointOf(page, x, y) {
  return page.evaluate((x, y) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const at = Module.page.state.place;
    const dx = at.x + (x + 0.5) * at.width / 640;
    const dy = at.y + (y + 0.5) * at.height / 400;
    return {x: box.left + dx * box.width / canvas.width, y: box.top + dy * box.height / canvas.height};
  }, x, y);
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();

  async function game(label, page, press) {
    let keys = '';
    const compare = async (what, more, {settle = true} = {}) => {
      keys += more;
      if (settle) await h.settled(page);
      const want = h.render(keys).rgb;
      const diff = h.difference(await h.canvasRgb(page), want);
      if (!h.check(diff.count === 0, `${label}, ${what}: the screen of '${keys.replace('\r', '\\r')}' ` +
                   `(${diff.count} pixels differ${diff.first ? ` from ${diff.first.x},${diff.first.y}` : ''})`)) {
        h.keep(`${label}-${what}`.replace(/\W+/g, '-'), await h.canvasRgb(page));
      }
    };
    return {compare, press};
  }

  // A phone, upright: a whole game by taps, a drag, a paused replay.
  const phone = await h.open(browser, url, {width: 412, height: 915, ratio: 2.625, touch: true});
  const tap = async (x, y) => {
    const at = await pointOf(phone, x, y);
    await phone.touchscreen.tap(at.x, at.y);
  };
  const drag = async (x1, y1, x2, y2) => {
    const from = await pointOf(phone, x1, y1);
    const to = await pointOf(phone, x2, y2);
    await phone.touchscreen.touchStart(from.x, from.y);
    await phone.touchscreen.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    await phone.touchscreen.touchMove(to.x, to.y);
    await phone.touchscreen.touchEnd();
  };
  h.check(await phone.evaluate(() => getComputedStyle(document.getElementById('screen')).touchAction === 'none'),
          'touching the picture is no scroll or zoom (touch-action none)');
  const upright = await game('portrait', phone);
  await tap(poleX(2), levelY(2));
  await upright.compare('two disks by the height of pole 2', '2');
  await tap(168, POLE_Y);
  await upright.compare('a tap between the poles', '');
  await tap(poleX(1), POLE_Y);
  await upright.compare('pole 1 tapped', '1');
  await tap(CANCEL_X, rowY(15));
  await upright.compare('cancel tapped', '0');
  await drag(poleX(1), 290, poleX(2), 130);
  await upright.compare('a disk dragged from pole 1 to pole 2', '12');
  for (const move of ['13', '23', '23', '21', '31']) {
    await tap(poleX(Number(move[0])), POLE_Y);
    await tap(poleX(Number(move[1])), POLE_Y);
  }
  await upright.compare('solved by taps', '1323232131');
  await tap(LEGEND_X, rowY(20));
  await upright.compare('command 6 tapped', '6');
  // A replay: a tap anywhere pauses it at the end of its first step (it polls, so it is looked
  // at once that step is over), another resumes it.
  await tap(LEGEND_X, rowY(19));
  await tap(300, 30);
  await h.sleep(1500);
  await upright.compare('a replay paused by a tap', '5 ', {settle: false});
  await tap(300, 30);
  await upright.compare('the replay resumed by a tap', ' ');
  h.check(await phone.evaluate(() => window.scrollX === 0 && window.scrollY === 0 &&
                                     (window.visualViewport?.scale ?? 1) === 1),
          'the page neither scrolled nor zoomed');
  await phone.close();

  // The same phone on its side: the picture smaller beside the keys.
  const side = await h.open(browser, url, {width: 915, height: 412, ratio: 2.625, touch: true});
  const sideTap = async (x, y) => {
    const at = await pointOf(side, x, y);
    await side.touchscreen.tap(at.x, at.y);
  };
  const landscape = await game('landscape', side);
  await sideTap(poleX(3), levelY(3));
  await landscape.compare('three disks by the height of pole 3', '3');
  await sideTap(poleX(1), POLE_Y);
  await sideTap(poleX(3), POLE_Y);
  await landscape.compare('a move by two taps', '13');
  await sideTap(LEGEND_X, rowY(21));
  await landscape.compare('command 7 tapped', '7');
  await sideTap(LEGEND_X, rowY(23));
  await side.waitForFunction(() => Module.page.state.ended !== null, {timeout: 10000});
  h.check(await side.evaluate(() => Module.page.state.ended === 0), 'command 9 tapped ends the game');
  await side.close();

  // A computer's mouse: a click plays, and the cursor is a hand over a pole, not between poles.
  const desk = await h.open(browser, url, {width: 1280, height: 800});
  const mouse = await game('mouse', desk);
  const cursorAt = async (x, y) => {
    const at = await pointOf(desk, x, y);
    await desk.mouse.move(at.x, at.y);
    return desk.evaluate(() => document.getElementById('screen').style.cursor);
  };
  h.check(await cursorAt(poleX(1), levelY(4)) === 'pointer', 'at the disk-count prompt a height is a hand');
  h.check(await cursorAt(LEGEND_X, rowY(19)) === '', 'at the disk-count prompt the legend is no hand');
  let at = await pointOf(desk, poleX(1), levelY(2));
  await desk.mouse.click(at.x, at.y);
  await mouse.compare('two disks clicked', '2');
  h.check(await cursorAt(poleX(2), POLE_Y) === 'pointer', 'over a pole the cursor is a hand');
  h.check(await cursorAt(168, POLE_Y) === '', 'between the poles it is none');
  at = await pointOf(desk, poleX(2), POLE_Y);
  await desk.mouse.click(at.x, at.y);
  await mouse.compare('pole 2 clicked', '2');
  h.check(await cursorAt(CANCEL_X, rowY(15)) === 'pointer', 'over the cancel the cursor is a hand');
});
