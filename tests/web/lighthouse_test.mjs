// Lighthouse's accessibility and best-practices audits of the page, on a phone as Lighthouse
// emulates one, in Debian's Chromium: both score 1.00. A failing audit is named with what it
// found.
import lighthouse from 'lighthouse';

import process from 'node:process';

import * as h from './harness.mjs';

// Runs Lighthouse on the page in the browser's debugging port; gives its result.
export async function audit(browser, url, categories, settings = {}) {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const result = await lighthouse(url, {port, output: 'json', logLevel: 'error'}, {
    extends: 'lighthouse:default',
    settings: {onlyCategories: categories, formFactor: 'mobile', ...settings},
  });
  return result.lhr;
}

// The audits of a category that did not pass, each with what it found.
export function failures(lhr, category) {
  return lhr.categories[category].auditRefs
    .map((ref) => lhr.audits[ref.id])
    .filter((a) => a.score !== null && a.score < 1)
    .map((a) => `${a.id}: ${a.title}` +
                (a.details?.items?.length ? ` (${JSON.stringify(a.details.items[0]).slice(0, 300)})` : ''));
}

if (process.argv[1].endsWith('lighthouse_test.mjs')) {
  h.run(async () => {
    const {url} = await h.serve();
    const browser = await h.launch();
    const lhr = await audit(browser, url, ['accessibility', 'best-practices'],
                            {throttlingMethod: 'provided'});
    for (const category of ['accessibility', 'best-practices']) {
      const score = lhr.categories[category].score;
      const failed = failures(lhr, category);
      h.check(score === 1, `Lighthouse ${category}: ${score?.toFixed(2)}` +
              (failed.length ? ` (${failed.join('; ')})` : ''));
    }
  });
}
