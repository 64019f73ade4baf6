// The picture is crisp at any page size and pixel density, placed as the window places it. By
// default it fills the largest 16:10 area of the page in device pixels (on a tall page, of its
// top, which is as wide as the page) (black bars on one axis
// only), scaled sharply: the device pixel under the centre of each picture pixel has that
// pixel's colour, and between two neighbours' centres at most one device pixel is a blend of
// the two. F10 keeps whole multiples only: each picture pixel a square of scale by scale device
// pixels of its exact colour, centred on black; F10 again fills the page once more. The canvas
// follows the page as it is resized. F11 toggles full screen.
import fs from 'node:fs';

import * as h from './harness.mjs';

// Page sizes in CSS pixels and pixel densities: wide and tall pages, whole and other densities.
const SIZES = [
  {width: 1366, height: 768, ratio: 1},
  {width: 1280, height: 800, ratio: 1.25},
  {width: 412, height: 915, ratio: 2.625},
  {width: 1920, height: 1080, ratio: 1.5},
  {width: 1280, height: 800, ratio: 1},  // filling it is itself a whole multiple
  {width: 1000, height: 700, ratio: 1},
];

const frames = (page) => page.evaluate(
  () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// The page as the screen shows it, in device pixels (RGB), and where the page put the picture on
// its canvas, whose corner is at (ox, oy) of the page (below the line above the picture).
async function shoot(page, label) {
  await frames(page);
  const {ox, oy} = await page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {ox: Math.round(box.left * devicePixelRatio), oy: Math.round(box.top * devicePixelRatio)};
  });
  const shot = await page.screenshot({type: 'png', captureBeyondViewport: false});
  const file = `${process.env.TMPDIR ?? '/tmp'}/crisp-${process.pid}.png`;
  fs.writeFileSync(file, shot);
  const rgb = h.pngRgb(file);
  fs.rmSync(file, {force: true});
  const at = await page.evaluate(() => Module.page.state.place);
  return {rgb, label, left: at.x, top: at.y, width: at.width, height: at.height, ox, oy};
}

const same = (a, i, b, j) => a[i] === b[j] && a[i + 1] === b[j + 1] && a[i + 2] === b[j + 2];
const BLACK = new Uint8Array(3);

// Every device pixel of the page outside the picture's place is black (but for a last half
// pixel, which is partly the page's neighbour's).
function blackAround(shot, w, full) {
  let wrong = 0;
  for (let y = 0; y < full.height; y++) {
    for (let x = 0; x < full.width; x++) {
      const inside = x >= shot.left && x < shot.left + shot.width && y >= shot.top && y < shot.top + shot.height;
      if (!inside && !same(shot.rgb, ((y + shot.oy) * w + x + shot.ox) * 3, BLACK, 0)) wrong++;
    }
  }
  return wrong;
}

// The sharp picture: each picture pixel's centre has its colour, and between the centres of
// two neighbours (along the centre rows and columns) the device pixels are the first's colour,
// then at most one other, then the second's.
function sharpFaults(shot, w, picture) {
  const {left, top, width, height, rgb} = shot;
  const cx = (px) => left + Math.floor(((px + 0.5) * width) / 640);
  const cy = (py) => top + Math.floor(((py + 0.5) * height) / 400);
  const at = (x, y) => ((y + shot.oy) * w + x + shot.ox) * 3;
  const src = (px, py) => (py * 640 + px) * 3;
  const faults = {centres: 0, blurred: 0, first: null};
  const note = (kind, x, y) => {
    faults[kind]++;
    faults.first ??= `${kind} at ${x},${y}`;
  };
  // The device pixels from one centre to the next: a, at most one other, b.
  const between = (points, a, b) => {
    let i = 0;
    while (i < points.length && same(rgb, points[i], picture, a)) i++;
    let others = 0;
    while (i < points.length && !same(rgb, points[i], picture, b)) {
      i++;
      others++;
    }
    while (i < points.length && same(rgb, points[i], picture, b)) i++;
    return i === points.length && others <= 1;
  };
  for (let py = 0; py < 400; py++) {
    const y = cy(py);
    for (let px = 0; px < 640; px++) {
      const x = cx(px);
      if (!same(rgb, at(x, y), picture, src(px, py))) note('centres', x, y);
      if (px < 639) {
        const points = [];
        for (let d = x + 1; d < cx(px + 1); d++) points.push(at(d, y));
        if (!between(points, src(px, py), src(px + 1, py))) note('blurred', x, y);
      }
      if (py < 399) {
        const points = [];
        for (let d = y + 1; d < cy(py + 1); d++) points.push(at(x, d));
        if (!between(points, src(px, py), src(px, py + 1))) note('blurred', x, y);
      }
    }
  }
  return faults;
}

// The whole-multiple picture: every device pixel of the box its picture pixel's colour.
function wholeFaults(shot, w, s, picture) {
  let wrong = 0;
  let first = null;
  for (let y = shot.top; y < shot.top + 400 * s; y++) {
    for (let x = shot.left; x < shot.left + 640 * s; x++) {
      const px = Math.floor((x - shot.left) / s);
      const py = Math.floor((y - shot.top) / s);
      if (!same(shot.rgb, ((y + shot.oy) * w + x + shot.ox) * 3, picture, (py * 640 + px) * 3)) {
        first ??= `${x},${y}`;
        wrong++;
      }
    }
  }
  return {wrong, first};
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url);
  await h.type(page, '2');
  await h.settled(page);
  // The prompt's beep flashes the frame a moment: the pictures are taken once it is over.
  await page.waitForFunction(() => !document.getElementById('area').classList.contains('flash'));
  const picture = h.render('2').rgb;
  h.check(h.difference(await h.canvasRgb(page), picture).count === 0, 'the page shows render\'s picture');

  for (const size of SIZES) {
    const label = `${size.width}x${size.height} at ${size.ratio}x`;
    await page.setViewport({width: size.width, height: size.height, deviceScaleFactor: size.ratio});
    const w = Math.round(size.width * size.ratio);
    const hgt = Math.round(size.height * size.ratio);
    const fill = await shoot(page, label);
    // The picture's area: the whole page on a wide one, the top of it, as wide as the page, on a
    // tall one. Where its CSS pixels make a device pixel and a half, the picture keeps off the
    // half.
    const area = await page.evaluate(() => {
      const box = document.getElementById('area').getBoundingClientRect();
      return {width: box.width, height: box.height};
    });
    const full = {width: Math.floor(area.width * size.ratio + 1e-6),
                  height: Math.floor(area.height * size.ratio + 1e-6)};
    if (!h.check(fill.rgb.length === w * hgt * 3, `${label}: the screenshot has ${w}x${hgt} device pixels`)) continue;

    // The largest 16:10 area: the whole height, or the whole width, the shape kept.
    const wide = full.width * 400 >= full.height * 640;
    const want = wide ? {width: Math.round((full.height * 640) / 400), height: full.height}
                      : {width: full.width, height: Math.round((full.width * 400) / 640)};
    h.check(fill.width === want.width && fill.height === want.height,
            `${label}: the picture fills ${want.width}x${want.height} (got ${fill.width}x${fill.height})`);
    h.check(Math.abs(fill.left - (full.width - fill.width) / 2) <= 1 &&
            Math.abs(fill.top - (full.height - fill.height) / 2) <= 1 &&
            (wide ? fill.top === 0 : fill.left === 0),
            `${label}: centred, bars on one axis only (at ${fill.left},${fill.top})`);
    const around = blackAround(fill, w, full);
    h.check(around === 0, `${label}: black around the picture (${around} pixels not)`);
    const faults = sharpFaults(fill, w, picture);
    if (!h.check(faults.centres === 0 && faults.blurred === 0,
                 `${label}: every picture pixel's centre has its colour, at most one blend an edge` +
                 (faults.first ? ` (${faults.centres} centres, ${faults.blurred} edges wrong, first ${faults.first})` : ''))) {
      h.keep(`fill-${size.width}x${size.height}-${size.ratio}`, fill.rgb, w, hgt);
    }

    // F10: whole multiples only, exactly; F10 again fills the page once more.
    await page.keyboard.press('F10');
    const s = Math.max(1, Math.min(Math.floor(full.width / 640), Math.floor(full.height / 400)));
    const exact = await shoot(page, label);
    h.check(exact.width === 640 * s && exact.height === 400 * s &&
            Math.abs(exact.left - (full.width - 640 * s) / 2) <= 1 &&
            Math.abs(exact.top - (full.height - 400 * s) / 2) <= 1,
            `${label}, F10: ${640 * s}x${400 * s}, centred (got ${exact.width}x${exact.height} at ${exact.left},${exact.top})`);
    const wrong = wholeFaults(exact, w, s, picture);
    const black = blackAround(exact, w, full);
    if (!h.check(wrong.wrong === 0 && black === 0, `${label}, F10: scale ${s} on black, every device pixel exact` +
                 (wrong.wrong || black ? ` (${wrong.wrong} wrong, first at ${wrong.first}; ${black} not black)` : ''))) {
      h.keep(`whole-${size.width}x${size.height}-${size.ratio}`, exact.rgb, w, hgt);
    }
    await page.keyboard.press('F10');
    const again = await shoot(page, label);
    h.check(again.width === want.width && again.height === want.height && again.rgb.equals(fill.rgb),
            `${label}: F10 again fills the page as before`);
  }
  // F10 types nothing.
  h.check(await page.evaluate(() => Module.page.state.waiting === 'key' && !Module.page.state.whole),
          'the game still waits for its key');
  h.check(h.difference(await h.canvasRgb(page), picture).count === 0, 'the picture is unchanged');

  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});
  await page.keyboard.press('F11');
  const full = await page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 5000})
    .then(() => true, () => false);
  h.check(full, 'F11 puts the page in full screen');
  await page.keyboard.press('F11');
  const back = await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000})
    .then(() => true, () => false);
  h.check(back, 'F11 again leaves full screen');
  // F11 is no key of the game's.
  h.check(await page.evaluate(() => Module.page.state.waiting === 'key'), 'the game still waits for its key');
});
