// Takes the README's picture of the page: a game of three disks a set in headless Chromium,
// on a phone-sized page with its on-screen keys.
//
//   node tests/web/screenshot.mjs WEB_DIR BUILD_DIR FILE
import process from 'node:process';

import * as h from './harness.mjs';

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url, {width: 760, height: 480, ratio: 2, touch: true});
  await h.type(page, '313231');
  await h.settled(page);
  await page.waitForFunction(() => !document.getElementById('area').classList.contains('flash'));
  await page.screenshot({path: process.argv[4]});
  h.check(true, `wrote ${process.argv[4]}`);
});
