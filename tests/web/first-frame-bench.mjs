// The web build in headless Chromium on the phone page (390 x 844 CSS px at device scale 3):
// - time to first frame, from the start of navigation to the level's first frame, for a first
//   visit (fresh profile) and a return visit (a reload, served by the service worker);
// - a first visit on a slow link (250 KB/s, 100 ms latency): the first frame, and the bytes the
//   server sent until the service worker holds the game (against the files' sum);
// - the frame rate on the level, with the page's pixel ratio and with ?dpr=3 (the full screen).
// Writes the figures to build/web-test/bench.json (tools/web/sizes shows the bytes on the wire).
// usage: node first-frame-bench.mjs [RUNS]   (needs build/web)
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';

import { FIRST_VISIT, PHONE, SITE, launch, serve, waitForFirstFrame } from './support.mjs';

const runs = Number(process.argv[2] ?? 7);
const SLOW_LINK = { offline: false, latency: 100, downloadThroughput: 250_000, uploadThroughput: 250_000 };
const SLOW_RUNS = 2;
const FPS_SECONDS = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
                           : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
}

function summary(name, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const ms = (t) => `${t.toFixed(0)} ms`;
  console.log(`${name.padEnd(14)} min ${ms(sorted[0])}  median ${ms(median(times))}  max ${ms(sorted.at(-1))}  (${times.length} runs)`);
}

async function workerHoldsTheGame(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 120_000 });
}

async function timeFirstFrames(browser, server) {
  const first = [];
  const again = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(server.url);
    first.push(await waitForFirstFrame(page));
    await workerHoldsTheGame(page);
    await page.reload();
    again.push(await waitForFirstFrame(page));
    await context.close();
  }
  summary('first visit', first);
  summary('return visit', again);
  return { firstVisitMs: median(first), returnVisitMs: median(again) };
}

// A fresh server per run, so that its byte count is the visit's alone.
async function slowFirstVisit(browser) {
  const files = FIRST_VISIT.reduce((sum, name) => sum + statSync(path.join(SITE, name)).size, 0);
  const frames = [];
  const wire = [];
  for (let i = 0; i < SLOW_RUNS; i++) {
    const server = await serve();
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_LINK);
    await page.goto(server.url, { waitUntil: 'commit' });
    frames.push(await waitForFirstFrame(page, 120_000));
    await workerHoldsTheGame(page);
    wire.push(server.bytesSent());
    await context.close();
    await server.close();
  }
  const bytes = median(wire);
  console.log(`slow link      first frame median ${median(frames).toFixed(0)} ms  (${frames.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`               on the wire ${(bytes / 1000).toFixed(1)} KB for ${(files / 1000).toFixed(1)} KB of files: ${(bytes / files).toFixed(3)}x`);
  return { slowFirstFrameMs: median(frames), wireBytes: bytes, fileBytes: files };
}

// Frames the game stepped over a few seconds on the level, after it has settled.
async function frameRate(browser, server, query) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(server.url + query);
  await waitForFirstFrame(page);
  await page.waitForTimeout(1000);
  const state = () => page.evaluate(() => ({ ...window.carpark.query('state'), at: performance.now(), drawCalls: window.carpark.render?.().drawCalls }));
  const start = await state();
  await page.waitForTimeout(FPS_SECONDS * 1000);
  const end = await state();
  await context.close();
  const fps = (end.frames - start.frames) / ((end.at - start.at) / 1000);
  console.log(`frame rate ${(query || 'page').padEnd(6)} ${fps.toFixed(1)} fps at ${end.screen.width} x ${end.screen.height}, ${end.drawCalls ?? '?'} draw calls`);
  return { fps, width: end.screen.width, height: end.screen.height, drawCalls: end.drawCalls ?? null };
}

const server = await serve();
const browser = await launch();
// The service worker's version names the build measured (tools/web/sizes checks it).
const figures = { version: readFileSync(path.join(SITE, 'sw.js'), 'utf8').match(/const VERSION = '([0-9a-f]+)'/)[1] };
try {
  Object.assign(figures, await timeFirstFrames(browser, server));
  Object.assign(figures, await slowFirstVisit(browser));
  figures.frameRate = await frameRate(browser, server, '');
  figures.frameRateFullScreen = await frameRate(browser, server, '?dpr=3');
} finally {
  await browser.close();
  await server.close();
}
const out = path.resolve(SITE, '../web-test');
mkdirSync(out, { recursive: true });
writeFileSync(path.join(out, 'bench.json'), JSON.stringify(figures, null, 2) + '\n');
