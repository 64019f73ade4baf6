// A returning visitor gets a new build at the next load, even from a server that dates its files
// and says nothing of caching (a browser then keeps them fresh for days), and a new build's
// service worker removes the page's older caches and nothing else of the site's.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import * as h from './harness.mjs';

// A copy of the built page as another build: its version (in index.html and the worker) and a
// mark of its own in page.js.
function build(name, version) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `update-${name}-`));
  for (const file of fs.readdirSync(h.WEB_DIR)) {
    if (!/\.(gz|br)$/.test(file)) fs.copyFileSync(path.join(h.WEB_DIR, file), path.join(dir, file));
  }
  const real = /const CACHE\s*=\s*PREFIX\s*\+\s*['"]([0-9a-f]+)['"]/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
  for (const file of ['index.html', 'sw.js']) {
    const text = fs.readFileSync(path.join(dir, file), 'utf8');
    fs.writeFileSync(path.join(dir, file), text.replaceAll(real, version));
  }
  fs.appendFileSync(path.join(dir, 'page.js'), `\nwindow.pageBuild = '${name}';\n`);
  return dir;
}

h.run(async () => {
  const v1 = build('v1', '1111111111111111');
  const v2 = build('v2', '2222222222222222');
  const month = new Date(Date.now() - 30 * 24 * 3600 * 1000);
  const server = await h.serve(v1, {modified: month});
  const browser = await h.launch();
  const page = await h.open(browser, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  h.check(await page.evaluate(() => window.pageBuild) === 'v1', 'the first load shows the first build');
  // Another app on the same site keeps a cache of its own.
  await page.evaluate(() => caches.open('another-app').then((c) => c.put('./other', new Response('other'))));

  server.setDir(v2, {modified: new Date()});
  await page.reload();
  await h.settled(page);
  const shown = await page.evaluate(() => window.pageBuild);
  h.check(shown === 'v2', `the next load shows the new build (${shown})`);

  const ours = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('karometteran-')));
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    return names.includes('karometteran-2222222222222222') && !names.includes('karometteran-1111111111111111');
  }, {timeout: 15000, polling: 100}).catch(() => {});
  const names = await ours();
  h.check(names.length === 1 && names[0] === 'karometteran-2222222222222222',
          `the new build's worker keeps only its own cache of the page (${names.join(', ')})`);
  h.check(await page.evaluate(() => caches.has('another-app')), 'the other app\'s cache survives');

  // And the new build plays offline from its cache.
  await server.stop();
  await page.reload();
  await h.settled(page);
  await h.type(page, '2');
  await h.settled(page);
  h.check(await page.evaluate(() => window.pageBuild) === 'v2', 'offline, the page is the new build');
  const diff = h.difference(await h.canvasRgb(page), h.render('2').rgb);
  h.check(diff.count === 0, `offline, the new build plays (${diff.count} pixels differ from render's)`);
  for (const dir of [v1, v2]) fs.rmSync(dir, {recursive: true, force: true});
});
