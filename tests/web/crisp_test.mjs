// The picture is crisp at any page size and pixel density: the canvas sits on whole device
// pixels at the largest whole scale that fits, each picture pixel a square of scale by scale
// device pixels of its exact colour, centred on black; it follows the page as it is resized.
// F11 toggles full screen.
import * as h from './harness.mjs';

// Page sizes in CSS pixels, pixel densities, and the scale each must show.
const SIZES = [
  {width: 1280, height: 800, ratio: 1, scale: 2},
  {width: 1000, height: 700, ratio: 1, scale: 1},
  {width: 1366, height: 1024, ratio: 1, scale: 2},
  {width: 960, height: 600, ratio: 2, scale: 3},
  {width: 1000, height: 640, ratio: 1.5, scale: 2},
  {width: 700, height: 500, ratio: 1.25, scale: 1},
  {width: 2000, height: 1300, ratio: 1, scale: 3},
];

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url);
  await h.type(page, '2');
  await h.settled(page);
  const picture = await h.canvasRgb(page);

  for (const size of SIZES) {
    const label = `${size.width}x${size.height} at ${size.ratio}x`;
    await page.setViewport({width: size.width, height: size.height, deviceScaleFactor: size.ratio});
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const shot = await page.screenshot({type: 'png', captureBeyondViewport: false});
    const file = `${process.env.TMPDIR ?? '/tmp'}/crisp-${process.pid}.png`;
    (await import('node:fs')).writeFileSync(file, shot);
    const rgb = h.pngRgb(file);
    const w = Math.round(size.width * size.ratio);
    const hgt = Math.round(size.height * size.ratio);
    if (!h.check(rgb.length === w * hgt * 3, `${label}: the screenshot has ${w}x${hgt} device pixels`)) continue;
    const s = size.scale;
    // Centred to within the few device pixels that keep it on whole ones at this density.
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {left: r.left * devicePixelRatio, top: r.top * devicePixelRatio};
    });
    const left = Math.round(box.left);
    const top = Math.round(box.top);
    h.check(Math.abs(left - (w - 640 * s) / 2) <= 4 && Math.abs(top - (hgt - 400 * s) / 2) <= 4,
            `${label}: the picture is centred (at ${left},${top})`);
    // Every device pixel: inside the picture its picture pixel's colour, outside black.
    let wrong = 0;
    let first = null;
    for (let y = 0; y < hgt; y++) {
      for (let x = 0; x < w; x++) {
        const i = (y * w + x) * 3;
        const px = Math.floor((x - left) / s);
        const py = Math.floor((y - top) / s);
        const inside = x >= left && y >= top && px < 640 && py < 400;
        const j = (py * 640 + px) * 3;
        const want = inside ? [picture[j], picture[j + 1], picture[j + 2]] : [0, 0, 0];
        if (rgb[i] !== want[0] || rgb[i + 1] !== want[1] || rgb[i + 2] !== want[2]) {
          if (!first) first = {x, y};
          wrong++;
        }
      }
    }
    if (!h.check(wrong === 0, `${label}: scale ${s}, on black, every device pixel exact` +
                 (wrong ? ` (${wrong} wrong, first at ${first.x},${first.y})` : ''))) {
      h.keep(`shot-${size.width}x${size.height}-${size.ratio}`, rgb, w, hgt);
    }
  }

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
