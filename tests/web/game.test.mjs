// The game in the browser (build/web/site, from scripts/web-build.sh): it loads and draws the tank
// as the desktop build does at the same seed and size, a scripted tap earns a heart that reaches
// save.db, touch plays a tap and buys in the store, and no run raises a WebGL or console error.
// The desktop program for the comparison is build/release/ondelle (ONDELLE_DESKTOP_PROGRAM).
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { ROOT, launch, readPng } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const SITE = path.join(ROOT, 'build/web/site');
const DESKTOP = process.env.ONDELLE_DESKTOP_PROGRAM || path.join(ROOT, 'build/release/ondelle');
const AD_SERVER = process.env.ONDELLE_HOUSE_AD_SERVER || path.join(ROOT, 'build/asan/house-ad-server');
const built = fs.existsSync(path.join(SITE, 'ondelle.wasm'));
const skip = !built && 'the browser build is missing (scripts/web-build.sh)';

let server, url, browser;
before(async () => {
  if (!built) return;
  server = await serve(SITE, { port: 0 });
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await new Promise((r) => (server ? server.close(r) : r()));
});
// A test that fails leaves no page behind to draw beside the next ones and slow them.
afterEach(async () => {
  for (const context of browser?.contexts() ?? []) await context.close().catch(() => {});
});

// Console lines that are errors, and the WebGL complaints Chromium logs as warnings.
function watch(page) {
  const problems = [];
  page.on('console', (msg) => {
    const text = msg.text();
    if (msg.type() === 'error' || /\[\.WebGL-|WebGL: |GL_INVALID|GL ERROR/.test(text)) problems.push(`${msg.type()}: ${text}`);
  });
  page.on('pageerror', (err) => problems.push(`pageerror: ${err}`));
  return problems;
}

function gameUrl(args, input) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  if (input !== undefined) q.set('input', input);
  return `${url}?${q}`;
}

// Keeps the page's WebGL 2 contexts, so that a test can ask for a pending error after the game
// has let its context go.
function keepContexts(page) {
  return page.addInitScript(() => {
    window.webglContexts = [];
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      const ctx = get.call(this, kind, ...rest);
      if (ctx && kind === 'webgl2' && !window.webglContexts.includes(ctx)) window.webglContexts.push(ctx);
      return ctx;
    };
  });
}

// Runs a scripted game to its frame limit; returns what the page and the game's files hold.
async function runScripted(page, args, input) {
  await keepContexts(page);
  await page.goto(gameUrl(args, input));
  await page.waitForFunction(() => window.OndellePage.finished !== undefined || window.OndellePage.failed, null, {
    timeout: 120000,
  });
  return page.evaluate(() => {
    const p = window.OndellePage;
    const canvas = document.getElementById('canvas');
    const gl = window.webglContexts.find((c) => c.canvas === canvas);
    const read = (f) => (p.module.FS.analyzePath(f).exists ? Array.from(p.module.FS.readFile(f)) : null);
    return {
      finished: p.finished,
      failed: p.failed || null,
      glError: gl ? gl.getError() : -1,
      save: read('/data/save.db'),
      shot: read('/tmp/shot.png'),
    };
  });
}

// SQL over a save file the page wrote, with the sqlite3 shell.
function query(bytes, sql) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-web-'));
  const file = path.join(dir, 'save.db');
  fs.writeFileSync(file, Buffer.from(bytes));
  try {
    return execFileSync('sqlite3', [file, sql], { encoding: 'utf8' }).trim();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Per-pixel comparison of two pictures of one size: mean absolute difference over the channels,
// and the share of pixels where a channel differs by more than 24 (an edge or a shape moved).
function compare(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let sum = 0;
  let differing = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(p[c] - q[c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 24) differing++;
    }
  }
  const pixels = a.width * a.height;
  return { mean: sum / (pixels * 3), differing: differing / pixels };
}

// The desktop build's last frame of the same run, headless with a GL ES 3.0 context.
function desktopShot(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-desktop-'));
  try {
    const shot = path.join(dir, 'shot.png');
    execFileSync(DESKTOP, ['--headless', '--gl', 'es3', '--data-dir', path.join(dir, 'data'), ...args, '--screenshot', shot], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ONDELLE_HOUSE_AD_URL: '' },
      stdio: 'pipe',
    });
    return readPng(fs.readFileSync(shot));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const SEED_ARGS = ['--seed', '7', '--fixed-dt', '0.05', '--frames', '40'];

test('the page draws the tank as the desktop build does at the same seed and size', { skip }, async () => {
  assert.ok(fs.existsSync(DESKTOP), `${DESKTOP} is not built (cmake --build --preset release --target ondelle)`);
  const desktop = desktopShot(SEED_ARGS);

  // The game's own picture of its 40th frame, against the desktop's.
  const page = await browser.newPage({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const problems = watch(page);
  const run = await runScripted(page, [...SEED_ARGS, '--screenshot', '/tmp/shot.png']);
  assert.equal(run.failed, null);
  assert.equal(run.finished, 0);
  assert.equal(run.glError, 0, 'a WebGL error was pending at the end');
  assert.ok(run.shot, 'the game wrote no screenshot');
  const web = readPng(Buffer.from(run.shot));
  assert.equal(web.width, 540);
  assert.equal(web.height, 960);
  const d = compare(web, desktop);
  console.log(`browser vs desktop frame: mean abs difference ${d.mean.toFixed(3)}, differing pixels ${(d.differing * 100).toFixed(3)} %`);
  // Two software GL stacks (SwiftShader, llvmpipe) and two builds of the font renderer round
  // differently; the scene, the text and the layout are the same.
  assert.ok(d.mean < 2, `mean abs difference ${d.mean}`);
  assert.ok(d.differing < 0.02, `share of differing pixels ${d.differing}`);

  // What reaches the screen while the game runs: the tank, not the loading screen (looser: the
  // screenshot lands on whichever frame is showing, and the water moves).
  await page.goto(gameUrl(['--seed', '7']));
  await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  const screen = compare(readPng(await page.screenshot()), desktop);
  console.log(`browser screen vs desktop frame: mean abs difference ${screen.mean.toFixed(3)}, differing pixels ${(screen.differing * 100).toFixed(3)} %`);
  assert.ok(screen.mean < 6 && screen.differing < 0.1, `the page does not show the tank: ${JSON.stringify(screen)}`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('a scripted tap earns a heart that reaches save.db whole, and only the track playing is fetched', { skip }, async () => {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  const problems = watch(page);
  const music = [];
  page.on('requestfinished', (req) => {
    if (req.url().includes('/music/')) music.push(new URL(req.url()).pathname);
  });
  // The first start's bonus dialog is collected, then the water is tapped.
  const script = ['1 click CollectButton', '3 click CollectButton', '5 click CollectButton', '20 tap 270 600', '30 tap 270 600'].join('\n');
  const run = await runScripted(page, ['--seed', '3', '--fixed-dt', '0.05', '--frames', '60'], script);
  assert.equal(run.finished, 0);
  assert.ok(run.save, 'no save.db in the data folder');
  assert.equal(query(run.save, 'PRAGMA integrity_check'), 'ok');
  const hearts = Number(query(run.save, "SELECT value FROM records WHERE key = 'SatietyPoint'"));
  assert.ok(hearts >= 1, `hearts after two taps: ${hearts}`);
  // The music is out of the first download: the first track comes when it is first played.
  assert.deepEqual(music, ['/music/Underwater_Audio.ogg']);
  assert.equal(run.glError, 0);
  assert.deepEqual(problems, []);
  await page.close();
});

// Where the game's controls are on a 390 x 844 phone screen (CSS pixels), as it lays them out.
const PHONE = {
  collect: [116, 516], // the first start's bonus dialog
  water: [195, 300],
  menu: [349, 799],
  shop: [225, 750],
  buySpottedJelly: [309, 270], // 300 diamonds
};

test('touch on a phone plays a tap, opens the store and buys, and the canvas follows the screen', { skip }, async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  const problems = watch(page);
  await keepContexts(page);
  // A fixed step and waits counted in frames: each screen has settled before the next touch,
  // however slowly the machine draws.
  await page.goto(gameUrl(['--seed', '5', '--fixed-dt', '0.05']));
  await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
  // The canvas fills the screen at the capped pixel ratio (2 of the phone's 3).
  const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(canvas, [780, 1688]);

  for (const step of ['collect', 'water', 'menu', 'shop', 'buySpottedJelly']) {
    await gameFrames(page, 10);
    await page.touchscreen.tap(...PHONE[step]);
  }
  await gameFrames(page, 10);
  // Turned to landscape: the canvas follows.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => canvas.width === 1688 && canvas.height === 780, null, { timeout: 10000 });
  // The quit path closes the stores, so the save file holds every write.
  await page.evaluate(() => window.OndellePage.module._ondelle_page_hide());
  const save = await page.evaluate(() => Array.from(window.OndellePage.module.FS.readFile('/data/save.db')));
  assert.equal(query(save, 'PRAGMA integrity_check'), 'ok');
  const value = (key) => Number(query(save, `SELECT value FROM records WHERE key = '${key}'`));
  assert.ok(value('SatietyPoint') >= 1, 'the tap earned no heart');
  // 400 to start, 25 from the bonus, 300 for the jellyfish.
  assert.equal(value('Money'), 125);
  assert.equal(await page.evaluate(() => window.webglContexts[window.webglContexts.length - 1].getError()), 0);
  assert.deepEqual(problems, []);
  await context.close();
});

// Two fingers through the browser's own touch events (CDP), as a phone sends them: the page's
// touch events reach the game as SDL fingers.
async function fingers(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
// Waits until the game has run n more frames: on a slow machine a frame can outlast a touch.
async function gameFrames(page, n) {
  const start = await page.evaluate(() => window.OndellePage.module._ondelle_frames());
  await page.waitForFunction(([s, k]) => window.OndellePage.module._ondelle_frames() >= s + k, [start, n], {
    timeout: 60000,
  });
}
// The game runs at a fixed step here, so that a tap is quick in game time however slow the frames.
async function twoFingerTap(page, cdp, y) {
  await fingers(cdp, 'touchStart', [[145, y], [245, y]]);
  await gameFrames(page, 1);
  await fingers(cdp, 'touchEnd', []);
  await gameFrames(page, 2);
}
// Two fingers centred on x = 195 go from one span to another in a few moves, a frame or more apart.
async function pinch(page, cdp, y, from, to) {
  const at = (span) => [[195 - span / 2, y], [195 + span / 2, y]];
  await fingers(cdp, 'touchStart', at(from));
  await gameFrames(page, 1);
  for (let i = 1; i <= 4; ++i) {
    await fingers(cdp, 'touchMove', at(from + ((to - from) * i) / 4));
    await gameFrames(page, 1);
  }
  await fingers(cdp, 'touchEnd', []);
  await gameFrames(page, 2);
}

test('on a phone a two-finger tap frees the view and a pinch zooms it, within its limits', { skip }, async () => {
  // At a pixel ratio of 1: the gestures read spans and stillness, and the touch test above covers
  // the ratio; a quarter of the pixels keeps this test's hundred-odd frames short on small machines.
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  const problems = watch(page);
  await page.goto(gameUrl(['--seed', '5', '--fixed-dt', '0.05']));
  await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
  await gameFrames(page, 15);
  await page.touchscreen.tap(...PHONE.collect);
  await gameFrames(page, 15);
  const cdp = await page.context().newCDPSession(page);
  const distance = () => page.evaluate(() => window.OndellePage.module._ondelle_camera_distance());
  assert.equal(await distance(), -10, 'the tank starts with the view fixed, 10 units out');

  await pinch(page, cdp, 400, 50, 200);
  assert.equal(await distance(), -10, 'a pinch with the view fixed moved it');

  await twoFingerTap(page, cdp, 400);
  assert.equal(await distance(), 10, 'a two-finger tap on the water did not free the view');
  const before = await page.screenshot();

  await pinch(page, cdp, 400, 50, 200);
  const spread = await distance();
  assert.ok(Math.abs(spread - 2.5) < 0.2, `spreading the fingers to four times their span: ${spread}, not 2.5`);
  await gameFrames(page, 15);
  const after = await page.screenshot();
  const diff = compare(readPng(before), readPng(after));
  assert.ok(diff.mean > 10, `the picture barely changed with the camera four times closer: ${JSON.stringify(diff)}`);

  await pinch(page, cdp, 400, 200, 20);
  const pinched = await distance();
  assert.ok(Math.abs(pinched - 25) < 2, `pinching to a tenth of the span: ${pinched}, not 25`);
  for (let i = 0; i < 2; ++i) await pinch(page, cdp, 400, 300, 20);
  assert.equal(await distance(), 100, 'the farthest is 100');
  for (let i = 0; i < 3; ++i) await pinch(page, cdp, 400, 20, 300);
  assert.equal(await distance(), 1.5, 'the closest is 1.5');

  await twoFingerTap(page, cdp, 400);
  assert.equal(await distance(), -1.5, 'a second two-finger tap fixes the view where it is');
  assert.deepEqual(problems, []);
  await context.close();
});

test("the browser's reduced-motion setting reaches the game, as the desktop's does", { skip }, async () => {
  for (const reducedMotion of ['reduce', 'no-preference']) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, reducedMotion });
    const page = await context.newPage();
    const problems = watch(page);
    await page.goto(gameUrl(['--seed', '5']));
    await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    const reduced = await page.evaluate(() => window.OndellePage.module._ondelle_reduced_motion());
    assert.equal(reduced, reducedMotion === 'reduce' ? 1 : 0, `with ${reducedMotion}`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('a browser without WebGL 2 gets a message that says so, and no game', { skip }, async () => {
  const nodeDir = process.env.ONDELLE_WEB_NODE_DIR || path.join(ROOT, 'build/web-test');
  const { chromium } = createRequire(path.join(nodeDir, 'package.json'))('playwright-core');
  const plain = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-webgl2'],
  });
  try {
    const page = await plain.newPage({ viewport: { width: 540, height: 960 } });
    const fetched = [];
    page.on('request', (req) => fetched.push(new URL(req.url()).pathname));
    await page.goto(url);
    await page.waitForFunction(() => window.OndellePage.failed);
    assert.equal(await page.evaluate(() => window.OndellePage.failed), 'no-webgl2');
    assert.match(await page.locator('#message').innerText(), /needs WebGL 2/);
    assert.ok(!(await page.locator('#loading').isVisible()), 'the loading screen is still up');
    assert.ok(!fetched.some((p) => p.endsWith('.wasm') || p.endsWith('.data')), 'the game was downloaded for nothing');
  } finally {
    await plain.close();
  }
});

test('a hidden tab pauses the game, which puts its save file in order', { skip }, async () => {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  const problems = watch(page);
  const script = ['1 click CollectButton', '3 click CollectButton', '5 click CollectButton', '20 tap 270 600'].join('\n');
  await page.goto(gameUrl(['--seed', '3', '--fixed-dt', '0.05'], script));
  await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
  await page.waitForFunction(() => window.OndellePage.module._ondelle_frames() > 40, null, { timeout: 60000 });
  // What the browser does when the tab goes to the background.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(500);
  // The main file alone, as a reload would find it if the page went now: the pause checkpointed it.
  const save = await page.evaluate(() => Array.from(window.OndellePage.module.FS.readFile('/data/save.db')));
  assert.equal(query(save, 'PRAGMA integrity_check'), 'ok');
  assert.ok(Number(query(save, "SELECT value FROM records WHERE key = 'SatietyPoint'")) >= 1);
  assert.equal(await page.evaluate(() => window.OndellePage.finished), undefined, 'hidden is not the end of the game');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the house-advert client asks its server through the browser\'s fetch', { skip }, async () => {
  assert.ok(fs.existsSync(AD_SERVER), `${AD_SERVER} is not built`);
  const server = spawn(AD_SERVER, ['--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const adUrl = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        const m = out.match(/listening on (http:\/\/127\.0\.0\.1:\d+)\//);
        if (m) resolve(m[1]);
      });
      server.once('exit', () => reject(new Error('house-ad-server stopped: ' + out)));
    });
    const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    const problems = watch(page);
    const log = [];
    page.on('console', (msg) => log.push(msg.text()));
    const q = new URLSearchParams([['arg', '--verbose'], ['env', `ONDELLE_HOUSE_AD_URL=${adUrl}`]]);
    await page.goto(`${url}?${q}`);
    await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 60000 });
    const deadline = Date.now() + 20000;
    while (!log.some((l) => l.includes('GetAppInfo received')) && Date.now() < deadline) await page.waitForTimeout(200);
    // The record came through the browser from another origin: the server's CORS header let the page read it.
    assert.ok(log.some((l) => l.includes('GetAppInfo received')), log.filter((l) => /AppInfo|house/i.test(l)).join('\n'));
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    server.kill();
  }
});
