// Once loaded, the page plays with no server: its service worker has kept its files. It is
// installable as an app from its manifest.
import * as h from './harness.mjs';

h.run(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  // The browser's own context: a page of a fresh one is incognito, which installs nothing.
  const page = await h.open(browser, server.url, {context: browser.defaultBrowserContext()});
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000})
    .catch(() => {});
  h.check(await page.evaluate(() => navigator.serviceWorker.controller !== null),
          'a service worker looks after the page');

  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  h.check(installabilityErrors.length === 0,
          `installable from the manifest (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
  const {url: manifestUrl, errors} = await cdp.send('Page.getAppManifest');
  h.check(manifestUrl.endsWith('manifest.webmanifest') && errors.length === 0, 'the manifest reads without errors');

  await server.stop();
  await page.reload();
  await h.settled(page);
  await h.type(page, '2');
  await h.settled(page);
  const diff = h.difference(await h.canvasRgb(page), h.render('2').rgb);
  h.check(diff.count === 0, `reloaded without a server, the page plays (${diff.count} pixels differ from render's)`);
});
