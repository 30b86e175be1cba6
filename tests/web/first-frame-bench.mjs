// Time to first frame of the web build in headless Chromium on the phone page: from the start of
// navigation to the first frame the game hands to the browser, for a first visit (fresh profile,
// nothing cached) and a return visit (a reload, served by the service worker).
// usage: node first-frame-bench.mjs [RUNS]   (needs build/web)
import { PHONE, launch, serve, waitForFirstFrame } from './support.mjs';

const runs = Number(process.argv[2] ?? 7);

function summary(name, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
                                   : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  const ms = (t) => `${t.toFixed(0)} ms`;
  console.log(`${name.padEnd(14)} min ${ms(sorted[0])}  median ${ms(median)}  max ${ms(sorted.at(-1))}  (${times.length} runs)`);
}

const server = await serve();
const browser = await launch();
const first = [];
const again = [];
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    first.push(await waitForFirstFrame(page));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.reload();
    again.push(await waitForFirstFrame(page));
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
summary('first visit', first);
summary('return visit', again);
