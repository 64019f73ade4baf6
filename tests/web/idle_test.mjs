// The page is idle while the game waits for a key: after the beeps have played, the audio
// context is suspended, and for three seconds the page runs (almost) no task, draws no picture
// and sets no timer going.
import * as h from './harness.mjs';

function countTimers() {
  window.timersSet = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function (...args) {
      window.timersSet++;
      return original.apply(this, args);
    };
  }
}

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url, {before: countTimers});
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };

  // A refused placement beeps; the context runs for it, then is suspended.
  await h.type(page, '2121');
  await h.settled(page);
  await page.waitForFunction(() => Module.page.state.audioRuns > 0 && Module.page.state.audio === 'suspended',
                             {timeout: 10000}).catch(() => {});
  const audio = await page.evaluate(() => [Module.page.state.audioRuns, Module.page.state.audio]);
  h.check(audio[0] > 0 && audio[1] === 'suspended',
          `the audio context ran for the beeps and is suspended after them (${audio[1]}, ran ${audio[0]} times)`);

  const before = await page.evaluate(() => [window.timersSet, Module.page.state.pictures]);
  const busy = await taskSeconds();
  await h.sleep(3000);
  const spent = (await taskSeconds()) - busy;
  const after = await page.evaluate(() => [window.timersSet, Module.page.state.pictures, Module.page.state.waiting]);
  // The page's task time includes answering the test's own questions, a few milliseconds.
  h.check(spent < 0.03, `${(spent * 1000).toFixed(1)} ms of the page's tasks in 3 s of waiting`);
  h.check(after[0] === before[0], `no timer or animation frame asked for while waiting (${after[0] - before[0]})`);
  h.check(after[1] === before[1], 'no picture drawn while waiting');
  h.check(after[2] === 'key', 'the game still waits for a key');
});
