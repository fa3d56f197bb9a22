// The browser version end to end on a phone-sized page: Debian's Chromium under Playwright
// (playwright-core, no browser download) against a local quarzo-server that serves the build
// under /play. Loads the page, waits for the start menu, plays a time-limit game with scripted
// touch swipes, waits for the result and the coins, reloads, and checks that the coins and the
// best score came back from IndexedDB. Screenshots of every step go to the shots folder.
// Usage: node play.mjs <base url of /play/> <shots folder> <playwright-core folder>
import { createRequire } from 'module';
import fs from 'fs';
import path from 'path';

const [base, shots, modules] = process.argv.slice(2);
const require = createRequire(path.join(modules, 'x.js'));
const { chromium } = require('playwright-core');
fs.mkdirSync(shots, { recursive: true });

const kPhone = { width: 390, height: 844 };
const kStepTimeoutMs = 60000;
const kSwipingMs = 62000;  // the time-limit game's minute and its count-down
const kGameTimeoutMs = Number(process.env.QUARZO_WEB_GAME_TIMEOUT_MS || 240000);
const report = {};

function fail(message) {
  throw new Error(message);
}

const browser = await chromium.launch({
  executablePath: process.env.QUARZO_CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
});
try {
  const context = await browser.newContext({
    viewport: kPhone, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The page's own files must all load; the game's server replies are the game's business.
  page.on('response', (r) => {
    if (r.status() >= 400 && !new URL(r.url()).pathname.startsWith('/quarzo/'))
      errors.push(`${r.status()} for ${r.url()}`);
  });

  // Bytes on the wire (as sent, gzipped where the server did) per load.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let wireBytes = 0;
  cdp.on('Network.loadingFinished', (e) => { wireBytes += e.encodedDataLength; });

  const state = () => page.evaluate(() =>
    (window.Module && Module.calledRun && window.quarzoStarted) ? JSON.parse(Module.UTF8ToString(Module._quarzo_state()))
                                             : null);
  async function waitFor(test, what, timeout = kStepTimeoutMs) {
    const until = Date.now() + timeout;
    for (;;) {
      const s = await state();
      if (s && test(s)) return s;
      if (errors.length) fail(`page error while waiting for ${what}: ${errors.join(' | ')}`);
      if (Date.now() > until) fail(`timed out waiting for ${what} (last state ${JSON.stringify(s)})`);
      await page.waitForTimeout(100);
    }
  }
  // Waits until the game has drawn `count` more frames (animations settle).
  async function frames(count) {
    const now = (await state()).frames;
    await waitFor((s) => s.frames >= now + count, `${count} frames`);
  }
  async function shot(name) {
    const file = path.join(shots, `${name}.png`);
    await page.screenshot({ path: file });
    return file;
  }
  // One swipe of the primary finger: down, a few moves upwards, up.
  async function swipe(x0, y0, x1, y1, steps = 6) {
    const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x0, y0) });
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await cdp.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: point(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // 1. The page loads and shows the start menu.
  await page.goto(base, { waitUntil: 'load' });
  const menu = await waitFor((s) => s.scene === 'StartScene', 'the start menu');
  report.loadToMenuMs = Math.round(menu.sceneShownAt);
  report.firstLoadWireBytes = wireBytes;
  await frames(90);
  report.menuFrameMs = (await state()).frameMs;
  report.menuShot = await shot('1-menu');
  const before = await state();

  // 2. A time-limit game: the TIME LIMIT button, the loading screen, the court's count-down.
  await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.44);
  await waitFor((s) => s.scene === 'GameTime', 'the time-limit game');
  await frames(5);
  report.countdownShot = await shot('2-countdown');

  // 3. Swipes up from the ball through the game's minute, then "No, thanks" to the offer of
  // more seconds, until the game is over and its coins are paid.
  const started = Date.now();
  let swipes = 0;
  let paid = null;
  while (!paid) {
    if (Date.now() - started > kGameTimeoutMs) {
      await shot('timeout');
      fail(`the game did not end (state ${JSON.stringify(await state())})`);
    }
    if (Date.now() - started < kSwipingMs) {
      // The lesson's swipe: from the middle ball, straight up, about 220 of the game's 1280
      // reference units (a longer one flies over the ring).
      await swipe(kPhone.width / 2, kPhone.height * 0.86,
                  kPhone.width / 2 + ((swipes % 3) - 1) * 4, kPhone.height * (0.86 - 0.17));
      ++swipes;
      if (swipes === 6) report.playShot = await shot('3-play');
      await page.waitForTimeout(1200);
    } else {
      if (!report.offerShot) report.offerShot = await shot('4-offer');
      await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.66);  // "No, thanks"
      await page.waitForTimeout(1500);
    }
    const s = await state();
    if (s.coins !== before.coins && s.bestTime > before.bestTime) paid = s;
  }
  report.swipes = swipes;
  report.playFrameMs = paid.frameMs;
  report.score = paid.bestTime;
  report.coinsBefore = before.coins;
  report.coinsAfter = paid.coins;
  if (!(paid.bestTime > 0)) fail(`score ${paid.bestTime}`);
  await frames(60);
  report.resultShot = await shot('5-result');

  // 4. Reload once the paid coins are saved: the wallet and the best score come back.
  await waitFor((s) => s.saved, 'the data directory saved');
  const saved = await state();
  report.sessionWireBytes = wireBytes;
  await page.reload({ waitUntil: 'load' });
  const again = await waitFor((s) => s.scene === 'StartScene', 'the start menu after reload');
  await frames(60);
  report.reloadShot = await shot('6-menu-after-reload');
  if (again.coins !== saved.coins || again.bestTime !== saved.bestTime)
    fail(`after reload coins ${again.coins} best ${again.bestTime}, ` +
         `before coins ${saved.coins} best ${saved.bestTime}`);
  if (errors.length) fail(`page errors: ${errors.join(' | ')}`);
  console.log(JSON.stringify(report));
} finally {
  await browser.close();
}
