// The page on a phone, upright and on its side, from 360 by 640 up: every touch target (the
// on-screen keys, the line's buttons) at least 44 by 44 CSS pixels, every key's label broken only
// between its words, the help's close button in view without scrolling, the line and the help
// naming the touch controls rather than a keyboard's keys, nothing over the picture,
// the picture as wide as the page upright (the keys below it sharing the rest) and as tall as
// the page lets it be on its side (the keys beside it); the full-screen button only where the
// browser can go full screen. Each size's screenshot is left in BUILD_DIR/web-shots/ to look at.
import fs from 'node:fs';
import path from 'node:path';

import * as h from './harness.mjs';

const SIZES = [[360, 640], [390, 844], [412, 915], [844, 390], [640, 360]];
const TARGET = 44;
// The narrowest the keys' column beside the picture may be: five keys of TARGET and their gaps.
const KEYS_COLUMN = 244;

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const shots = path.join(h.BUILD_DIR, 'web-shots');
  fs.mkdirSync(shots, {recursive: true});

  for (const [width, height] of SIZES) {
    const label = `${width}x${height}`;
    const page = await h.open(browser, url, {width, height, ratio: 3, touch: true});
    await h.type(page, '3');
    await h.settled(page);
    const seen = await page.evaluate(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return {x: r.left, y: r.top, w: r.width, h: r.height, right: r.right, bottom: r.bottom};
      };
      // What a finger can press: shown, and taking presses (the hidden field of the keys does not).
      const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' &&
                           getComputedStyle(e).pointerEvents !== 'none';
      const targets = [...document.querySelectorAll('button, input, a[href]')].filter(shown)
        .map((e) => ({name: e.textContent.trim() || e.id, ...box(e)}));
      const canvas = box(document.getElementById('screen'));
      const at = Module.page.state.place;
      const ratio = window.devicePixelRatio;
      return {targets, canvas, picture: {w: at.width / ratio, h: at.height / ratio},
              page: {w: document.documentElement.clientWidth, h: document.documentElement.clientHeight},
              scrolls: document.documentElement.scrollHeight > innerHeight + 1};
    });
    const small = seen.targets.filter((t) => t.w < TARGET - 0.01 || t.h < TARGET - 0.01);
    h.check(seen.targets.length >= 15 && small.length === 0,
            `${label}: all ${seen.targets.length} targets are at least ${TARGET} px` +
            (small.length ? `; not ${small.map((t) => `${t.name} ${t.w.toFixed(1)}x${t.h.toFixed(1)}`).join(', ')}` : ''));
    const smallest = seen.targets.reduce((m, t) => Math.min(m, t.w, t.h), Infinity);
    const over = seen.targets.filter((t) => t.x < seen.canvas.right - 0.5 && t.right > seen.canvas.x + 0.5 &&
                                            t.y < seen.canvas.bottom - 0.5 && t.bottom > seen.canvas.y + 0.5);
    h.check(over.length === 0, `${label}: nothing covers the picture` +
            (over.length ? `; ${over.map((t) => t.name).join(', ')} do` : ''));
    h.check(!seen.scrolls, `${label}: the page fits without scrolling`);
    if (height > width) {
      h.check(seen.picture.w >= seen.page.w - 1,
              `${label}: upright, the picture is as wide as the page (${seen.picture.w.toFixed(1)} of ${seen.page.w})`);
      const keys = seen.targets.filter((t) => t.y >= seen.canvas.bottom - 0.5);
      const lowest = Math.max(...keys.map((t) => t.bottom));
      h.check(keys.length >= 12 && lowest >= seen.page.h - 60,
              `${label}: the keys below it fill the rest (to ${lowest.toFixed(0)} of ${seen.page.h})`);
    } else {
      // As tall as the page, or as wide as the keys' column at its narrowest leaves it.
      const tall = seen.picture.h >= seen.canvas.h - 1 && seen.canvas.h >= seen.page.h - 60;
      const widest = seen.picture.w >= seen.page.w - KEYS_COLUMN - 1;
      h.check(tall || widest,
              `${label}: on its side, the picture is as large as the page lets it (${seen.picture.w.toFixed(1)}` +
              ` by ${seen.picture.h.toFixed(1)} px)`);
    }
    console.log(`[${h.NAME}] ${label}: picture ${seen.picture.w.toFixed(0)}x${seen.picture.h.toFixed(0)}, ` +
                `smallest target ${smallest.toFixed(1)} px`);
    await page.screenshot({path: path.join(shots, `phone-${label}.png`)});

    // The keys' labels break only between their words (index.html marks where), or not at all,
    // and each fits its key.
    const labels = await page.evaluate(() =>
      [...document.querySelectorAll('#keys button')].map((button) => {
        const lines = (node) => {
          const range = document.createRange();
          range.selectNodeContents(node);
          return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        };
        const words = [...button.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE);
        return {name: button.textContent, broken: words.filter((w) => lines(w) > 1).map((w) => w.data),
                fits: button.scrollWidth <= button.clientWidth && button.scrollHeight <= button.clientHeight};
      }));
    const broken = labels.filter((l) => l.broken.length > 0 || !l.fits);
    h.check(labels.length >= 13 && broken.length === 0,
            `${label}: every key's label breaks between words or not at all, and fits its key` +
            (broken.length ? `; not ${broken.map((l) => `${l.name} (${l.broken.join(', ') || 'overflows'})`).join(', ')}` : ''));

    // The help: its close button in view from the start and after its text is scrolled to the
    // end, and by touch it names the buttons and on-screen keys, never a key of a keyboard.
    await page.tap('#help-open');
    await page.waitForFunction(() => document.getElementById('help').open, {timeout: 5000});
    const inView = () => page.evaluate(() => {
      const close = document.getElementById('help-close').getBoundingClientRect();
      const box = document.getElementById('help').getBoundingClientRect();
      return close.top >= Math.max(0, box.top) && close.bottom <= Math.min(innerHeight, box.bottom) &&
             close.left >= 0 && close.right <= innerWidth;
    });
    const atOpen = await inView();
    const end = await page.evaluate(() => {
      const scroll = document.getElementById('help-scroll');
      scroll.scrollTop = scroll.scrollHeight;
      const last = document.getElementById('flash-on').getBoundingClientRect();
      return {scrolled: scroll.scrollTop, shown: last.top >= 0 && last.bottom <= innerHeight};
    });
    h.check(atOpen && (await inView()) && end.shown,
            `${label}: the help's close button is in view at once and with its end scrolled to (scrolled ${end.scrolled} px)`);
    const words = await page.evaluate(() => ({line: document.getElementById('status').innerText,
                                               help: document.getElementById('help').innerText}));
    const keyboard = /\bF\d|何かキー/;
    h.check(!keyboard.test(words.line) && !keyboard.test(words.help) && /ヒント/.test(words.help) &&
            /タップ/.test(words.line),
            `${label}: by touch the line and the help name no keyboard's key: "${words.line}"` +
            (keyboard.test(words.help) ? `; the help says ${words.help.match(keyboard)}` : ''));
    await page.tap('#help-close');
    h.check(!(await page.evaluate(() => document.getElementById('help').open)), `${label}: a tap on it closes the help`);
    await page.close();
  }

  // A keyboard beside the touch screen (a tablet's): once one of its keys is pressed the line
  // and the help name the keys, and at the next touch the touch controls again.
  const both = await h.open(browser, url, {width: 390, height: 844, touch: true});
  await h.type(both, '3');
  await h.settled(both);
  const line = () => both.evaluate(() => document.getElementById('status').innerText);
  await both.keyboard.press('4');
  await h.settled(both);
  const keyed = await line();
  await both.keyboard.press('F1');
  await both.waitForFunction(() => document.getElementById('help').open, {timeout: 5000});
  const keyedHelp = await both.evaluate(() => document.getElementById('help').innerText);
  await both.keyboard.press('Escape');
  await both.tap('#status');
  const tapped = await line();
  h.check(/F1 遊び方 help/.test(keyed) && /\bF2\b/.test(keyedHelp) && /何かキー/.test(keyedHelp) &&
          /タップ 遊び方/.test(tapped),
          `a keyboard's key brings the keys' names ("${keyed}"), a touch the touch controls ("${tapped}")`);

  // Where the browser has no full-screen call (an iPhone's Safari), no button for it.
  const bare = await h.open(browser, url, {width: 390, height: 844, ratio: 3, touch: true, before: () => {
    delete Element.prototype.requestFullscreen;
  }});
  h.check(await bare.evaluate(() => document.getElementById('full').getClientRects().length === 0),
          'without a full-screen call the page shows no full-screen button');
  const full = await h.open(browser, url, {width: 390, height: 844, touch: true});
  h.check(await full.evaluate(() => document.getElementById('full').getClientRects().length > 0),
          'where the browser can go full screen the button is in view');
});
