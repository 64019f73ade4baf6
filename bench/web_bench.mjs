// The page's figures in headless Chromium, beside the window's: load to first picture, key to
// changed canvas, the replay's pauses (quiet, with a key every 10 ms and under a flood), CPU
// while the game waits for a key, and the transferred size of the page's files.
//
//   node bench/web_bench.mjs WEB_DIR BUILD_DIR [--markdown FILE]
//
// Prints a table of figures beside their targets; ends with the size of the page's files, the
// first picture on a phone over slow networks and Lighthouse's performance score.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import zlib from 'node:zlib';

import * as h from '../tests/web/harness.mjs';
import {audit} from '../tests/web/lighthouse_test.mjs';

const markdownAt = process.argv.indexOf('--markdown');
const markdown = markdownAt > 0 ? process.argv[markdownAt + 1] : null;

// Times every put into a canvas (when it is done: the picture, and at a size that is no whole
// multiple the scaled parts that changed), every key and every frame after a put.
function instrument() {
  window.pictureTimes = [];
  window.keyTimes = [];
  window.frameAfterPicture = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    const at = performance.now();
    window.pictureTimes.push(at);
    requestAnimationFrame(() => window.frameAfterPicture.push([at, performance.now()]));
    return result;
  };
  addEventListener('keydown', (event) => window.keyTimes.push(event.timeStamp), true);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};

// Processor seconds of the browser and all its processes, from /proc.
function browserCpuSeconds(pid) {
  const ticks = 100;  // USER_HZ on Linux
  const all = fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name));
  const parent = new Map();
  const used = new Map();
  for (const name of all) {
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(fields[1]));
      // Its own time and that of its children that ended, so that a helper process ending
      // between two readings takes none of its time away.
      const times = fields.slice(11, 15).map(Number);
      used.set(Number(name), times.reduce((sum, t) => sum + t, 0) / ticks);
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (p) => {
    for (let at = p; at > 1; at = parent.get(at) ?? 0) if (at === pid) return true;
    return false;
  };
  let total = 0;
  for (const [p, seconds] of used) if (inTree(p)) total += seconds;
  return total;
}

const rows = [];
function row(figure, measured, target, ok) {
  rows.push({figure, measured, target, verdict: ok === null ? '-' : ok ? 'ok' : 'MISSED'});
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();

  // Load to first picture: a fresh page each time, median of 5, after one to warm the cache.
  const loads = [];
  for (let i = 0; i < 6; i++) {
    const page = await h.open(browser, url, {before: instrument});
    const first = await page.evaluate(() => Module.page.state.firstPicture);
    if (i > 0) loads.push(first);
    await page.close();
  }
  row('load to first picture, median of 5', `${median(loads).toFixed(0)} ms`, '< 1000 ms', median(loads) < 1000);

  const page = await h.open(browser, url, {before: instrument});
  await h.type(page, '2');
  await h.settled(page);

  // Key to changed canvas: the key's event to the last put of its picture, and to the frame
  // that shows it.
  async function keyToPicture(keys) {
    const results = [];
    for (const key of keys) {
      const before = await page.evaluate(() => [window.pictureTimes.length, window.keyTimes.length]);
      await page.keyboard.press(key);
      await h.settled(page);
      await page.waitForFunction(() => window.frameAfterPicture.some(([at]) => at === window.pictureTimes.at(-1)),
                                 {timeout: 5000});
      const [key_at, picture, frame] = await page.evaluate((k) => [
        window.keyTimes[k], window.pictureTimes.at(-1), window.frameAfterPicture.find(([at]) => at === window.pictureTimes.at(-1))[1],
      ], before[1]);
      results.push({picture: picture - key_at, frame: frame - key_at});
    }
    return results;
  }
  // At 1280 by 800, twice the picture, and at 1366 by 768, where it fills 1229 by 768 and the
  // program scales it sharply.
  for (const [size, viewport] of [['2x', {width: 1280, height: 800}], ['1229x768', {width: 1366, height: 768}]]) {
    await page.setViewport({...viewport, deviceScaleFactor: 1});
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const lifts = [];
    const moves = [];
    for (let i = 0; i < 5; i++) {
      const [lift, move] = await keyToPicture(['1', '3']);
      const [lift2, move2] = await keyToPicture(['3', '1']);
      lifts.push(lift, lift2);
      moves.push(move, move2);
    }
    for (const [name, list] of [['lift', lifts], ['move', moves]]) {
      const p = median(list.map((r) => r.picture));
      const f = median(list.map((r) => r.frame));
      row(`key to canvas at ${size}, ${name}, median of ${list.length}`, `${p.toFixed(2)} ms`, '< 16.7 ms', p < 16.7);
      row(`key to the frame showing it at ${size}, ${name}, median`, `${f.toFixed(1)} ms`, '< 33.4 ms (two frames)', f < 33.4);
    }
  }
  await page.setViewport({width: 1280, height: 800, deviceScaleFactor: 1});

  // The replay's pauses: 10 moves, 30 pauses; each pause ends with a drawing.
  await h.type(page, '7');
  await h.settled(page);
  for (let i = 0; i < 5; i++) {
    await h.type(page, '1331');
  }
  await h.settled(page);
  async function replayPauses(during) {
    const n = await page.evaluate(() => window.pictureTimes.length);
    const reads = await page.evaluate(() => Module.page.state.reads);
    await h.type(page, '5');
    if (during) await during(reads);
    await page.waitForFunction((r) => Module.page.state.reads > r && Module.page.state.waiting === 'key',
                               {timeout: 60000, polling: 20}, reads);
    const times = await page.evaluate((k) => window.pictureTimes.slice(k), n);
    // The pictures of one step: the count (with the lift), the removal, the placing; the pause
    // after each stage is the time to the next stage's picture.
    const gaps = [];
    for (let i = 1; i < times.length; i++) gaps.push(times[i] - times[i - 1]);
    return gaps.filter((g) => g > 100);  // the step's count and lift come together
  }
  const report = (label, gaps) => {
    const worst = Math.max(...gaps.map((g) => Math.abs(g - 200) / 200));
    const within = gaps.filter((g) => Math.abs(g - 200) <= 10).length;
    row(`replay pause${label}, median`, `${median(gaps).toFixed(1)} ms`, '200 ms +- 5 %', Math.abs(median(gaps) - 200) <= 10);
    row(`replay pause${label}, worst deviation`, `${(worst * 100).toFixed(1)} %`, '<= 5 %', worst <= 0.05);
    row(`replay pauses${label} within 5 % (of ${gaps.length})`, `${within}`, `${gaps.length}`, within === gaps.length);
  };
  report('', await replayPauses());
  await h.settled(page);
  report(', a key every 10 ms', await replayPauses(async (reads) => {
    for (let i = 0; i < 1000; i++) {
      if (await page.evaluate((r) => Module.page.state.reads > r, reads)) break;
      await page.keyboard.press('x');
      await h.sleep(10);
    }
  }));
  await h.settled(page);

  // CPU while waiting for a key, once the beeps have played: the page's main thread, and every
  // process of the browser.
  await page.waitForFunction(() => Module.page.state.audio !== 'running', {timeout: 10000});
  await h.sleep(1000);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const pid = browser.process().pid;
  const t0 = await task();
  const c0 = browserCpuSeconds(pid);
  const wall = 10;
  await h.sleep(wall * 1000);
  const mainThread = ((await task()) - t0) / wall * 100;
  const allProcesses = (browserCpuSeconds(pid) - c0) / wall * 100;

  // A flood: letters as fast as the browser takes them, the whole replay long; the buffer keeps
  // 256 and drops the rest. Run after the CPU while waiting is measured, though listed before
  // it: the browser takes some seconds to get over a flood.
  report(', a flood of keys', await replayPauses(async (reads) => {
    for (let i = 0; i < 100000; i++) {
      if (i % 50 === 0 && await page.evaluate((r) => Module.page.state.reads > r, reads)) break;
      await page.keyboard.press('x');
    }
  }));
  await h.settled(page);
  row('CPU while waiting, page main thread', `${mainThread.toFixed(2)} %`, '< 0.5 % of a core', mainThread < 0.5);
  row('CPU while waiting, all browser processes', `${allProcesses.toFixed(2)} %`, '(headless Chromium itself)', null);

  // What a first visit transfers: every file of the page's folder, gzip -9 as a server would
  // send it (the icons as they are: compressed already).
  // Beside it the same with brotli at its best, as a server that precompresses sends it.
  let total = 0;
  let brotli = 0;
  const sizes = [];
  for (const file of fs.readdirSync(h.WEB_DIR).filter((f) => !/\.(gz|br)$/.test(f)).sort()) {
    const data = fs.readFileSync(path.join(h.WEB_DIR, file));
    const png = file.endsWith('.png');
    const gz = png ? data.length : zlib.gzipSync(data, {level: 9}).length;
    const br = png ? data.length : zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    total += gz;
    brotli += br;
    sizes.push(`${file} ${(gz / 1024).toFixed(1)} KiB`);
  }
  row('all the page\'s files, gzip -9', `${(total / 1024).toFixed(1)} KiB`, '<= 90 KiB', total <= 90 * 1024);
  row('all the page\'s files, brotli -q 11', `${(brotli / 1024).toFixed(1)} KiB`, '(shown)', null);

  // The first picture of a first visit on a phone: CPU 4 times slower, a fast 3G network (or a
  // slow one: 400 ms, 400 kbit/s), an empty cache; served precompressed, and by a plain server
  // that compresses nothing (the README's). Median of 3.
  const compressed = await h.serve(h.WEB_DIR, {compressed: true});
  const networks = {
    'fast 3G': {latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375},
    '400 ms, 400 kbit/s': {latency: 400, downloadThroughput: 50000, uploadThroughput: 50000},
  };
  async function coldPicture(at, network) {
    const times = [];
    for (let i = 0; i < 3; i++) {
      const context = await browser.createBrowserContext();
      const phone = await context.newPage();
      await phone.setViewport({width: 412, height: 915, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true});
      const session = await phone.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', {offline: false, ...networks[network]});
      await session.send('Emulation.setCPUThrottlingRate', {rate: 4});
      await phone.goto(at);
      await phone.waitForFunction(() => Module.page.state.pictures > 0, {timeout: 120000, polling: 50});
      times.push(await phone.evaluate(() => Module.page.state.firstPicture));
      await context.close();
    }
    return median(times);
  }
  for (const [label, at, network, target] of [
    ['precompressed, fast 3G', compressed.url, 'fast 3G', 3000],
    ['plain server, fast 3G', url, 'fast 3G', null],
    ['precompressed, 400 ms, 400 kbit/s', compressed.url, '400 ms, 400 kbit/s', null],
  ]) {
    const ms = await coldPicture(at, network);
    row(`first picture, phone (CPU 4x), ${label}, cold, median of 3`, `${(ms / 1000).toFixed(2)} s`,
        target ? `< ${target / 1000} s` : '-', target ? ms < target : null);
  }

  // Lighthouse's performance score on its emulated phone, served precompressed: median of 3.
  const scores = [];
  for (let i = 0; i < 3; i++) {
    const lhr = await audit(browser, compressed.url, ['performance']);
    scores.push(lhr.categories.performance.score);
  }
  row('Lighthouse performance, mobile, median of 3', median(scores).toFixed(2), '>= 0.95', median(scores) >= 0.95);

  const table = ['| figure | page | target | verdict |', '|---|---:|---|---|',
                 ...rows.map((r) => `| ${r.figure} | ${r.measured} | ${r.target} | ${r.verdict} |`)].join('\n');
  console.log(table);
  console.log(`\nFiles (gzip): ${sizes.join(', ')}`);
  if (markdown) fs.writeFileSync(markdown, `${table}\n\nFiles (gzip): ${sizes.join(', ')}\n`);
  h.check(true, 'the benchmark ran');
});
