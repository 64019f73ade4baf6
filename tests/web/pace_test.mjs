// A replay keeps its pace in the page: quiet, with a key typed every 10 ms and under a flood of
// keys, its twelve pauses take about their 2.4 s (the bound is generous: it catches a replay that rushes, and
// does not time the machine). A space pauses the replay and a second space resumes it.
import * as h from './harness.mjs';

// Times every picture put into the canvas.
function timePictures() {
  window.pictureTimes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.pictureTimes.push(performance.now());
    return put.apply(this, args);
  };
}

const STEPS = 4;
const NOMINAL = STEPS * 3 * 0.2;  // seconds: three pauses of 0.2 s a step

h.run(async () => {
  const {url} = await h.serve();
  const browser = await h.launch();
  const page = await h.open(browser, url, {before: timePictures});
  // Two disks a set, four moves: the top white disk to pole 3 and back, twice.
  await h.type(page, '213311331');
  await h.settled(page);

  // Starts a replay, does what `during` says while it runs, and gives how long it lasted.
  async function replay(during = async () => {}) {
    const reads = await page.evaluate(() => Module.page.state.reads);
    const start = await page.evaluate(() => performance.now());
    await h.type(page, '5');
    await during(reads);
    await page.waitForFunction((r) => Module.page.state.reads > r && Module.page.state.waiting === 'key',
                               {timeout: 30000, polling: 10}, reads);
    const end = await page.evaluate(() => window.pictureTimes.at(-1));
    return (end - start) / 1000;
  }

  const quiet = await replay();
  h.check(quiet > 0.9 * NOMINAL && quiet < 2 * NOMINAL,
          `a quiet replay of ${STEPS} steps lasts ${quiet.toFixed(2)} s (nominal ${NOMINAL.toFixed(1)} s)`);

  const typed = await replay(async (reads) => {
    // Letters mean nothing to the replay, nor to the prompt after it.
    for (let i = 0; i < 400; i++) {
      if (await page.evaluate((r) => Module.page.state.reads > r, reads)) break;
      await page.keyboard.press('x');
      await h.sleep(10);
    }
  });
  h.check(typed > 0.9 * NOMINAL && typed < 2 * NOMINAL,
          `with a key every 10 ms the replay lasts ${typed.toFixed(2)} s (nominal ${NOMINAL.toFixed(1)} s)`);
  await h.settled(page);

  // A flood: a thousand keys as fast as they come. The buffer keeps 256 and drops the rest.
  const flooded = await replay(async () => {
    for (let i = 0; i < 1000; i++) await page.keyboard.press('x');
  });
  h.check(flooded > 0.9 * NOMINAL && flooded < 2 * NOMINAL,
          `under a flood of 1,000 keys the replay lasts ${flooded.toFixed(2)} s (nominal ${NOMINAL.toFixed(1)} s)`);
  const dropped = await page.evaluate(() => Module.page.state.keysDropped);
  h.check(dropped > 0, `the full buffer dropped keys (${dropped})`);
  await h.settled(page);

  // A space pauses the replay: no picture while it holds; a second space resumes it.
  const reads = await page.evaluate(() => Module.page.state.reads);
  await h.type(page, '5 ');
  await h.sleep(700);  // the first step ends, and the pause begins
  const held = await page.evaluate(() => window.pictureTimes.length);
  await h.sleep(1000);
  const still = await page.evaluate(() => window.pictureTimes.length);
  h.check(held === still, `no picture while the replay is paused (${still - held} came)`);
  const resumed = await page.evaluate(() => performance.now());
  await h.type(page, ' ');
  await page.waitForFunction((n) => window.pictureTimes.length > n, {timeout: 5000}, still);
  const next = await page.evaluate(() => window.pictureTimes.at(-1));
  h.check(next - resumed < 500, `a second space resumes the replay (${(next - resumed).toFixed(0)} ms to its next picture)`);
  await page.waitForFunction((r) => Module.page.state.reads > r && Module.page.state.waiting === 'key',
                             {timeout: 30000}, reads);
});
