// The web build in Debian's Chromium (headless, software WebGL 2) on a phone-sized page with touch.
// Needs build/web (cmake --preset web && cmake --build --preset web).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { PHONE, SITE, launch, serve, waitForFirstFrame } from './support.mjs';

const SHOTS = path.resolve(SITE, '../web-test');
const TEST_TIMEOUT = 120_000;
const STATE_TIMEOUT = 30_000;
// Backing store pixels per CSS pixel on the phone (device scale 3): the page's cap.
const RATIO = 2;

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

async function query(page, what = 'state') {
  return page.evaluate((w) => window.carpark.query(w), what);
}

// Polls the game until `ready(state)` holds.
async function waitForState(page, ready, what = 'state') {
  const deadline = Date.now() + STATE_TIMEOUT;
  for (;;) {
    const state = await query(page, what);
    if (state && ready(state)) return state;
    if (Date.now() > deadline) throw new Error(`game never reached the state; last: ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

async function openGame(context, url = server.url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await waitForFirstFrame(page);
  await waitForState(page, (s) => s.scene.buildIndex >= 1);  // past the boot scene
  return { page, errors };
}

// A parking area on screen, else anything named like one, else the screen's centre (framebuffer
// pixels).
async function tapTarget(page, screen) {
  const seen = (await query(page, 'objects')).objects.filter((o) => o.onScreen);
  const area = seen.find((o) => o.components.includes('CarParkAreaController')) ??
               seen.find((o) => /area/i.test(o.path));
  return area ? area.screen : { x: screen.width / 2, y: screen.height / 2 };
}

function readStoredFile(page, file) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/carpark');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), `/carpark/${file}`);
}

// Waits until a write to IndexedDB that started after this call is done. (Not until the storage
// is idle: on a slow machine the once-a-second saves keep it busy for good.)
async function waitForStoredWrite(page) {
  const done = await page.evaluate(() => Module.carparkStorage().syncs + (Module.carparkStorage().busy ? 1 : 0));
  await page.waitForFunction((n) => Module.carparkStorage().syncs > n, done, { timeout: STATE_TIMEOUT });
}

function setHidden(page, hidden) {
  return page.evaluate((h) => {
    const before = Module.carparkStorage().requests;
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
    return { writesAsked: Module.carparkStorage().requests - before, soundHidden: Module.carparkSound().hidden };
  }, hidden);
}

test('a phone plays it: full screen, one tap where it lands, progress kept over a reload', { timeout: TEST_TIMEOUT }, async () => {
  const context = await browser.newContext(PHONE);
  const { page, errors } = await openGame(context);

  const state = await query(page);
  assert.deepEqual(state.screen, { width: 390 * RATIO, height: 844 * RATIO }, 'backing store at the page\'s pixel ratio');
  const layout = await page.evaluate(() => ({
    loadingDone: document.getElementById('loading').classList.contains('done'),
    scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
  }));
  assert.deepEqual(layout, { loadingDone: true, scrolls: false });

  // The game holds the only capturing touch listeners (GLFW's emulation captured too, and is off;
  // emscripten's own sound unlock listens to touchstart as it bubbles); the desktop mouse stays.
  const cdp = await context.newCDPSession(page);
  const canvas = await cdp.send('Runtime.evaluate', { expression: 'document.getElementById("canvas")' });
  const { listeners } = await cdp.send('DOMDebugger.getEventListeners', { objectId: canvas.result.objectId });
  const count = (type) => listeners.filter((l) => l.type === type && l.useCapture).length;
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    assert.equal(count(type), 1, `capturing ${type} listeners`);
  assert.equal(count('mousedown'), 1, 'mouse input kept for desktop browsers');

  // The mouse first leaves the pointer elsewhere, so a tap seen late or at a stale place shows.
  await page.mouse.move(20, 20);
  await waitForState(page, (s) => Math.abs(s.pointer.x - 20 * RATIO) < 1);
  await page.evaluate(() => {
    window.mouseEvents = 0;
    for (const type of ['mousedown', 'mouseup', 'click'])
      document.addEventListener(type, () => window.mouseEvents++, true);
  });
  const target = await tapTarget(page, state.screen);
  const frames = (await query(page)).frames;
  await page.touchscreen.tap(target.x / RATIO, (state.screen.height - target.y) / RATIO);
  const tapped = await waitForState(page, (s) => s.frames > frames + 3);
  assert.ok(Math.abs(tapped.pointer.x - target.x) <= 3 && Math.abs(tapped.pointer.y - target.y) <= 3,
            `pointer at ${JSON.stringify(tapped.pointer)}, tapped ${JSON.stringify(target)}`);
  assert.equal(tapped.pointer.held, false);
  assert.equal(await page.evaluate(() => window.mouseEvents), 0, 'no mouse events follow a tap');
  assert.ok(tapped.scene.buildIndex >= 1, 'still in the level');

  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SHOTS, 'phone.png') });

  // The save reaches IndexedDB, and hiding the page saves at once.
  const saved = await waitForState(page, (s) => s.saveFile && s.levelsStarted >= 1);
  await waitForStoredWrite(page);
  const stored = JSON.parse(await readStoredFile(page, 'GameDatax1.txt'));
  const now = await query(page);
  assert.equal(stored.fakeLevel, saved.record.fakeLevel);
  // A car may pay meanwhile: the stored money is one the game had between the two looks.
  const storedMoney = stored.dataFloatAndInts.totalMoney;
  assert.ok(storedMoney >= saved.record.money && storedMoney <= now.record.money,
            `stored ${storedMoney}, the game had ${saved.record.money} then ${now.record.money}`);
  const hidden = await setHidden(page, true);
  assert.ok(hidden.writesAsked >= 1, 'the pause saved, and the save asked for a write');
  assert.equal(hidden.soundHidden, true);
  await setHidden(page, false);
  await waitForStoredWrite(page);

  // Cars go on paying after the look; the money may be read back higher than the stored money,
  // never lower (no purchase here).
  const left = await query(page);
  const kept = JSON.parse(await readStoredFile(page, 'GameDatax1.txt')).dataFloatAndInts.totalMoney;
  await page.reload();
  await waitForFirstFrame(page);
  const back = await waitForState(page, (s) => s.scene.buildIndex >= 1 && s.levelsStarted > left.levelsStarted);
  assert.equal(back.levelsStarted, left.levelsStarted + 1, 'the events of the first visit were kept');
  assert.deepEqual({ ...back.record, money: 0 }, { ...left.record, money: 0 }, 'the record read back');
  assert.ok(back.record.money >= kept, `the money read back: ${back.record.money}, stored ${kept}`);
  assert.equal(back.saveFile, true);
  assert.deepEqual(errors, []);
  await context.close();
});

// Every element a player reads or presses that is on screen lies in the safe area, no two overlap
// (a label inside its own button is part of it), targets are 48 CSS px and text 12 CSS px or more.
function hudFaults(hud, ratio) {
  const { width, height } = hud.screen;
  const i = hud.insets;
  const safe = { x: i.left, y: i.bottom, width: width - i.left - i.right, height: height - i.bottom - i.top };
  const overlap = (a, b) => a.x + 0.5 < b.x + b.width && b.x + 0.5 < a.x + a.width &&
                            a.y + 0.5 < b.y + b.height && b.y + 0.5 < a.y + a.height;
  const inside = (a, b) => a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.width <= b.x + b.width + 0.5 &&
                           a.y + a.height <= b.y + b.height + 0.5;
  const shown = hud.elements.filter((e) => e.kind !== 'image' && !e.worldSpace &&
                                           overlap(e, { x: 0, y: 0, width, height }));
  const faults = [];
  for (const e of shown) {
    if (!inside(e, safe)) faults.push(`${e.path} leaves the safe area`);
    if (e.kind === 'target' && Math.min(e.width, e.height) < 48 * ratio - 0.5)
      faults.push(`${e.path}: ${e.width / ratio} x ${e.height / ratio} CSS px`);
    if (e.kind === 'text' && e.textHeight < 12 * ratio) faults.push(`${e.path}: text ${e.textHeight / ratio} CSS px`);
  }
  const within = (a, b) => a.path.startsWith(b.path + '/');
  for (let k = 0; k < shown.length; k++)
    for (let j = k + 1; j < shown.length; j++) {
      const a = shown[k], b = shown[j];
      if (overlap(a, b) && !within(a, b) && !within(b, a)) faults.push(`${a.path} overlaps ${b.path}`);
    }
  return faults;
}

// Rewrites the stored save while no game page runs (from another page of the same site).
async function editStoredSave(context, edit) {
  const page = await context.newPage();
  await page.goto(server.url + 'manifest.webmanifest');
  await page.evaluate((change) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/carpark');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const key = '/carpark/GameDatax1.txt';
      const get = store.get(key);
      get.onsuccess = () => {
        const entry = get.result;
        const record = JSON.parse(new TextDecoder().decode(entry.contents));
        Object.assign(record, change);
        entry.contents = new TextEncoder().encode(JSON.stringify(record));
        const put = store.put(entry, key);
        put.onsuccess = () => resolve();
        put.onerror = () => reject(put.error);
      };
      get.onerror = () => reject(get.error);
    };
  }), edit);
  await page.close();
}

// The notched phone's insets (top, bottom; CSS px) stand in for env(safe-area-inset-*), which a
// desktop Chromium reports as 0.
for (const { viewport, notch } of [{ viewport: { width: 390, height: 844 }, notch: [47, 34] },
                                   { viewport: { width: 412, height: 915 } }]) {
  test(`the HUD and the upgrade panel fit a ${viewport.width} x ${viewport.height} phone`, { timeout: TEST_TIMEOUT }, async () => {
    const context = await browser.newContext({ ...PHONE, viewport });
    if (notch) {
      await context.addInitScript(([top, bottom]) => {
        document.addEventListener('DOMContentLoaded', () => {
          const style = document.createElement('style');
          style.textContent = `#safe-area { padding: ${top}px 0 ${bottom}px 0 !important; }`;
          document.head.appendChild(style);
        });
      }, notch);
    }
    const first = await openGame(context);
    assert.deepEqual(hudFaults(await query(first.page, 'hud'), RATIO), [], 'during the guide');
    await waitForState(first.page, (s) => s.saveFile);
    await waitForStoredWrite(first.page);
    await first.page.close();

    await editStoredSave(context, { isTutuorialDone: true });
    const { page, errors } = await openGame(context);
    await waitForState(page, (s) => s.record.tutorialDone);
    const closed = await query(page, 'hud');
    if (notch) assert.deepEqual([closed.insets.top, closed.insets.bottom], [notch[0] * RATIO, notch[1] * RATIO], 'the page\'s insets reach the game');
    assert.deepEqual(hudFaults(closed, RATIO), [], 'panel closed');
    const handle = closed.elements.find((e) => e.path === 'HUD/UpgradePanel/OpenPanelButton');
    assert.ok(handle, 'the panel\'s handle is shown');
    const panelTop = (hud) => {
      const panel = hud.elements.find((e) => e.path === 'HUD/UpgradePanel');
      return panel.y + panel.height;
    };
    assert.ok(panelTop(closed) <= 0, 'closed, the panel is out of sight below the screen');
    await page.touchscreen.tap((handle.x + handle.width / 2) / RATIO,
                               (closed.screen.height - handle.y - handle.height / 2) / RATIO);
    const open = await waitForState(page, (h) => panelTop(h) >= h.insets.bottom + 600 * RATIO * (viewport.width / 1080) - 1, 'hud');
    assert.deepEqual(hudFaults(open, RATIO), [], 'panel open');
    for (const name of ['AddButton', 'SpeedButton', 'IncomeButton', 'Settings/Sound', 'Settings/Vibration'])
      assert.ok(open.elements.some((e) => e.path === `HUD/UpgradePanel/${name}` && e.kind === 'target'), name);
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SHOTS, `panel-${viewport.width}x${viewport.height}.png`) });
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// Over the boot scene and the level's build the page shows its loading screen; it goes only once
// the level is on screen.
test('the loading screen stays until the level is drawn', { timeout: TEST_TIMEOUT }, async () => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const loading = document.getElementById('loading');
      new MutationObserver(() => {
        if (loading.classList.contains('done') && window.carpark.sceneWhenLoaded === undefined)
          window.carpark.sceneWhenLoaded = window.carpark.query('state').scene.buildIndex;
      }).observe(loading, { attributes: true });
    });
  });
  const { page, errors } = await openGame(context);
  assert.ok(await page.evaluate(() => window.carpark.sceneWhenLoaded) >= 1, 'the level was on screen when the loading screen went');
  assert.deepEqual(errors, []);
  await context.close();
});

test('once loaded it starts again with the server gone', { timeout: TEST_TIMEOUT }, async () => {
  const own = await serve();
  const context = await browser.newContext(PHONE);
  const { page } = await openGame(context, own.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: STATE_TIMEOUT });
  await own.close();
  await page.reload();
  await waitForFirstFrame(page);
  assert.ok((await waitForState(page, (s) => s.scene.buildIndex >= 1)).frames > 0);
  await context.close();
});

test('the one-file page needs nothing else', { timeout: TEST_TIMEOUT }, async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const fetched = [];
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url.endsWith('/carpark-single.html')) return route.continue();
    if (!url.endsWith('/favicon.ico')) fetched.push(url);
    return route.abort();
  });
  await page.goto(server.url + 'carpark-single.html');
  await waitForFirstFrame(page);
  const state = await waitForState(page, (s) => s.scene.buildIndex >= 1);
  assert.deepEqual(state.screen, { width: 390 * RATIO, height: 844 * RATIO });
  assert.deepEqual(fetched, []);
  await context.close();
});

// The notch's insets and a tap are turned from CSS pixels into the backing store's at whatever
// ratio the page draws.
for (const { query: address, ratio } of [{ query: '', ratio: RATIO }, { query: '?dpr=3', ratio: 3 }, { query: '?dpr=1', ratio: 1 }]) {
  test(`${address || 'the page'} draws ${ratio} pixels per CSS pixel, insets, taps and samples alike`, { timeout: TEST_TIMEOUT }, async () => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      document.addEventListener('DOMContentLoaded', () => {
        const style = document.createElement('style');
        style.textContent = '#safe-area { padding: 47px 0 34px 0 !important; }';
        document.head.appendChild(style);
      });
    });
    const { page, errors } = await openGame(context, server.url + address);
    const state = await query(page);
    assert.deepEqual(state.screen, { width: 390 * ratio, height: 844 * ratio });
    const hud = await query(page, 'hud');
    assert.deepEqual([hud.insets.top, hud.insets.bottom], [47 * ratio, 34 * ratio]);
    // Multisampling only below two pixels per CSS pixel.
    assert.equal((await page.evaluate(() => window.carpark.render())).samples, ratio >= 2 ? 0 : 4);
    const target = await tapTarget(page, state.screen);
    const frames = state.frames;
    await page.touchscreen.tap(target.x / ratio, (state.screen.height - target.y) / ratio);
    const tapped = await waitForState(page, (s) => s.frames > frames + 3);
    assert.ok(Math.abs(tapped.pointer.x - target.x) <= ratio && Math.abs(tapped.pointer.y - target.y) <= ratio,
              `pointer at ${JSON.stringify(tapped.pointer)}, tapped ${JSON.stringify(target)}`);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the backing store follows the page through a turn to landscape', { timeout: TEST_TIMEOUT }, async () => {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 2 });
  const { page } = await openGame(context);
  assert.deepEqual((await query(page)).screen, { width: 780, height: 1688 });
  await page.setViewportSize({ width: 844, height: 390 });
  await waitForState(page, (s) => s.screen.width === 1688 && s.screen.height === 780);
  await context.close();
});

// The game's debug lines (a tap logs the tapped object's name, a car on a junction road
// "Subscribing to follower") stay out of the console unless the address asks for them, and then
// go to console.debug; the other lines keep their levels.
test('debug lines reach the console only with ?verbose, and as console.debug', { timeout: TEST_TIMEOUT }, async () => {
  const DEBUG_TEXTS = new Set(['Coll', 'Subscribing to follower', 'Is Full', 'sa', 'as']);
  for (const verbose of [false, true]) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
    await page.goto(server.url + (verbose ? '?verbose' : ''));
    await waitForFirstFrame(page);
    const state = await waitForState(page, (s) => s.scene.buildIndex >= 1);
    const target = await tapTarget(page, state.screen);
    for (let i = 0; i < 2; ++i) {  // the second tap finds the area held: "Is Full"
      const frames = (await query(page)).frames;
      await page.touchscreen.tap(target.x / RATIO, (state.screen.height - target.y) / RATIO);
      await waitForState(page, (s) => s.frames > frames + 3);
    }
    const debug = lines.filter((l) => DEBUG_TEXTS.has(l.text));
    if (verbose) {
      assert.ok(debug.length > 0, `debug lines with ?verbose: ${JSON.stringify(lines)}`);
      assert.deepEqual(debug.filter((l) => l.type !== 'debug'), [], 'every one at the debug level');
    } else {
      assert.deepEqual(debug, [], 'no debug lines without ?verbose');
    }
    assert.ok(lines.some((l) => l.type === 'log' && l.text === '[PublisherKit] ready'), JSON.stringify(lines));
    await context.close();
  }
});

// A phone kills a hidden page without notice. The save made on hiding must be in IndexedDB by
// then, not queued behind a folder sync that is still running: the page is hidden in the frame
// of a payout (only the save on hiding holds that money; the periodic save comes up to a second
// later) and then stops for good: its thread spins, so it runs no task again (no IndexedDB
// callback, no timer), and the renderer is crashed from its IO thread, which the spin leaves
// free (the command never answers).
test('the save made on hiding survives a kill right after', { timeout: TEST_TIMEOUT }, async () => {
  const context = await browser.newContext(PHONE);
  const { page, errors } = await openGame(context);
  const state = await query(page);
  const target = await tapTarget(page, state.screen);
  const cdp = await context.newCDPSession(page);
  const hidden = page.waitForEvent('console', {
    predicate: (m) => m.text().startsWith('carpark: hidden with '),
    timeout: TEST_TIMEOUT / 2,
  });
  page.evaluate(() => {
    let last = window.carpark.query('state').record.money;
    (function hideOnPayout() {
      const money = window.carpark.query('state').record.money;
      if (money === last) return requestAnimationFrame(hideOnPayout);
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      console.log('carpark: hidden with ' + money);
      for (;;);
    })();
  }).catch(() => {});
  // A guard sent to an area: a car that finds it there pays. A car that gets there first parks
  // unpaid and calls the guard back, so the guard is sent again until a payout comes (no tap
  // once the page is hidden: its thread spins from then on).
  let hiddenSeen = false;
  hidden.then(() => { hiddenSeen = true; }, () => {});
  while (!hiddenSeen) {
    // Not awaited: a tap that meets the page as it hides would never be answered.
    page.touchscreen.tap(target.x / RATIO, (state.screen.height - target.y) / RATIO).catch(() => {});
    await Promise.race([hidden.catch(() => {}), new Promise((resolve) => setTimeout(resolve, 3000))]);
  }
  const money = Number((await hidden).text().split(' ').pop());
  // From here on the page runs no task again. Its save on hiding must reach IndexedDB by itself:
  // another page of the site watches for it (a loaded machine may take a while), then the page
  // is killed and the store read once more.
  const reader = await context.newPage();
  await reader.goto(server.url + 'manifest.webmanifest');
  const storedMoney = async () =>
    JSON.parse((await readStoredFile(reader, 'GameDatax1.txt')) ?? '{}').dataFloatAndInts?.totalMoney;
  for (const deadline = Date.now() + 10000; (await storedMoney()) !== money && Date.now() < deadline;)
    await new Promise((resolve) => setTimeout(resolve, 100));
  const crashed = page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await crashed;

  const stored = JSON.parse(await readStoredFile(reader, 'GameDatax1.txt'));
  assert.equal(stored.dataFloatAndInts.totalMoney, money, 'the last payout was saved on hiding');
  assert.deepEqual(errors, []);
  await context.close();
});
