// What the page's tests share: a local web server for the built page, Debian's Chromium driven
// by puppeteer-core, real key events, the canvas read back, and build/render's pictures.
//
// A test is a script run as: node SCRIPT WEB_DIR BUILD_DIR. It prints one line per check and
// "N passed, N failed" at the end, and exits 1 when any failed.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';

import puppeteer from 'puppeteer-core';

// The folder make web writes the page into, inside the page's build folder.
export const WEB_DIR = path.join(path.resolve(process.argv[2] ?? 'build-web'), 'page');
export const BUILD_DIR = path.resolve(process.argv[3] ?? 'build');
export const NAME = path.basename(process.argv[1], '.mjs');

let passed = 0;
let failed = 0;
export function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`[${NAME}] ok: ${what}`);
  } else {
    failed++;
    console.log(`[${NAME}] FAIL: ${what}`);
  }
  return ok;
}

const cleanups = [];
export async function finish() {
  for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed > 0 || passed === 0 ? 1 : 0);
}
// Whatever goes wrong, everything started is stopped and the test fails.
export async function run(test) {
  const limit = setTimeout(() => {
    check(false, 'the test ran out of time');
    finish();
  }, 240000);
  try {
    await test();
  } catch (error) {
    check(false, `the test stopped: ${error.stack ?? error}`);
  }
  clearTimeout(limit);
  await finish();
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A static server of the built page on a free port of the loopback address. Options: files
// dated `modified` (a Date: sent as Last-Modified, without Cache-Control, as plain servers do,
// and answered 304 when not modified since), each file's answer held back `delay(file)`
// milliseconds; `compressed`: the precompressed copy beside a file (.br, else .gz) where the
// browser takes it; setDir() serves another folder from then on.
export async function serve(dir = WEB_DIR, {modified = null, delay = () => 0, compressed = false} = {}) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no page in ${dir}: build it with make web`);
  }
  let root = dir;
  let dated = modified;
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) file = root;
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    const headers = {'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream'};
    if (dated) {
      headers['Last-Modified'] = dated.toUTCString();
      const since = request.headers['if-modified-since'];
      if (since && Date.parse(since) >= Math.floor(dated.getTime() / 1000) * 1000) {
        response.writeHead(304, headers).end();
        return;
      }
    }
    const accepts = request.headers['accept-encoding'] ?? '';
    for (const [encoding, suffix] of compressed ? [['br', '.br'], ['gzip', '.gz']] : []) {
      if (accepts.includes(encoding) && fs.existsSync(file + suffix)) {
        headers['Content-Encoding'] = encoding;
        file += suffix;
        break;
      }
    }
    fs.readFile(file, (error, data) => {
      setTimeout(() => {
        if (error) {
          response.writeHead(404).end();
        } else {
          response.writeHead(200, headers);
          response.end(data);
        }
      }, delay(path.basename(file).replace(/\.(br|gz)$/, '')));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  const stop = () => new Promise((resolve) => {
    for (const socket of sockets) socket.destroy();
    server.close(() => resolve());
  });
  cleanups.push(stop);
  const setDir = (next, {modified: date = null} = {}) => {
    root = next;
    dated = date;
  };
  return {url: `http://127.0.0.1:${server.address().port}/`, stop, setDir};
}

// Debian's Chromium, or the one CHROMIUM names.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// Chromium on a profile of its own, removed at the end; or on the given one, left for the caller
// (a browser killed and started again on the same profile).
export async function launch({profile: given = null} = {}) {
  const profile = given ?? fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--user-data-dir'],
  });
  cleanups.push(async () => {
    await browser.close().catch(() => {});
    if (given === null) fs.rmSync(profile, {recursive: true, force: true});
  });
  return browser;
}

// A tab at a page size (CSS pixels) and pixel density, with a script run before the page's own.
// Each tab has a browser context of its own, unless given one: a game one page kept in the
// origin's storage changes no other page's start.
export async function newPage(browser, {width = 1280, height = 800, ratio = 1, touch = false,
                                        before = null, context = null} = {}) {
  const page = await (context ?? await browser.createBrowserContext()).newPage();
  await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: false});
  if (before) await page.evaluateOnNewDocument(before);
  return page;
}

// Opens the page at a page size (CSS pixels) and pixel density, waits for its first picture.
export async function open(browser, url, options = {}) {
  const page = await newPage(browser, options);
  page.on('pageerror', (error) => console.log(`[${NAME}] page error: ${error.message}`));
  await page.goto(url);
  await settled(page);
  return page;
}

// Waits until the program waits for a key (not in a timed wait, not running).
export async function settled(page, seconds = 30) {
  await page.waitForFunction(() => Module.page.state.pictures > 0 && Module.page.state.waiting === 'key',
                             {timeout: seconds * 1000, polling: 20});
}

// Types keys as a player would: one real key event each; "\r" is the Return key.
export async function type(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key === '\r' ? 'Enter' : key);
  }
}

// The picture the page shows, read back at 1x: 640 by 400 RGB.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = Module.page.picture;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
      rgb[j] = data[i];
      rgb[j + 1] = data[i + 1];
      rgb[j + 2] = data[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 8192) text += String.fromCharCode(...rgb.subarray(i, i + 8192));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Raw RGB of a PNG file, by ImageMagick.
export function pngRgb(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], {maxBuffer: 64 << 20});
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), `${NAME}-`));
cleanups.push(async () => fs.rmSync(work, {recursive: true, force: true}));

// What build/render draws for the keys (then as many presses of the hint key), and the beeps it
// counts.
export function render(keys, hints = 0) {
  const file = path.join(work, 'render.png');
  const script = keys.replaceAll('\\', '\\\\').replaceAll('\r', '\\r');
  const out = execFileSync(path.join(BUILD_DIR, 'render'),
                           ['--keys', script, '--hints', String(hints), '--png', file]).toString();
  return {rgb: pngRgb(file), beeps: Number(/^beeps (\d+)$/m.exec(out)[1]),
          ended: /^state ended$/m.test(out)};
}

// The board's geometry as the game has it (build/render --board): each pole's centre line
// (poles[0] is pole 1), the top of each level (levels[0] is level 1), a level's height.
export function board() {
  return JSON.parse(execFileSync(path.join(BUILD_DIR, 'render'), ['--board']).toString());
}

// The 24 text rows render prints for the keys.
export function renderText(keys) {
  const script = keys.replaceAll('\\', '\\\\').replaceAll('\r', '\\r');
  return execFileSync(path.join(BUILD_DIR, 'render'), ['--keys', script]).toString();
}

// Where two pictures of the same size differ: the count of pixels and the first one.
export function difference(a, b, width = 640) {
  let count = 0;
  let first = null;
  for (let i = 0; i < Math.min(a.length, b.length); i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (!first) first = {x: (i / 3) % width, y: Math.floor(i / 3 / width)};
      count++;
    }
  }
  if (a.length !== b.length) count += Math.abs(a.length - b.length) / 3;
  return {count, first};
}

// Keeps a failing picture beside the build for a look.
export function keep(label, rgb, width = 640, height = 400) {
  const dir = path.join(BUILD_DIR, 'web-failures', NAME);
  fs.mkdirSync(dir, {recursive: true});
  const raw = path.join(work, `${label}.rgb`);
  fs.writeFileSync(raw, rgb);
  execFileSync('convert', ['-size', `${width}x${height}`, '-depth', '8', `rgb:${raw}`,
                           path.join(dir, `${label}.png`)]);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
