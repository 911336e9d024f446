// Figures of the browser build, in one run on this machine (a figure, not a test):
//   - start to the first game frame in headless Chromium, against the bare SDL + WebGL 2 page's
//     first frame (web/bare), alternating, each on a fresh page (a fresh data folder);
//   - the frame time with ten grown jellyfish in Chromium (SwiftShader), against the desktop
//     release build on llvmpipe (headless), from the same save: the time of 300 frames less that
//     of 60, over 240, so that start-up and the quit path cancel out.
// Needs scripts/web-build.sh, web/bare/build.sh, build/release/ondelle and playwright-core
// (scripts/web-test.sh installs it). Usage: node bench/web_figures.mjs [rounds]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { serve } from '../web/serve.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const NODE_DIR = process.env.ONDELLE_WEB_NODE_DIR || path.join(ROOT, 'build/web-test');
const { chromium } = createRequire(path.join(NODE_DIR, 'package.json'))('playwright-core');
const DESKTOP = process.env.ONDELLE_DESKTOP_PROGRAM || path.join(ROOT, 'build/release/ondelle');
const ROUNDS = Number(process.argv[2] || 5);
const NOW = '2027-01-01T10:00:00';
const ENV = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ONDELLE_HOUSE_AD_URL: '' };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A save with ten moon jellyfish born three months before NOW: grown.
function tenGrownSave(dir) {
  const data = path.join(dir, 'data');
  const collect = path.join(dir, 'collect.txt');
  fs.writeFileSync(collect, '1 click CollectButton\n3 click CollectButton\n5 click CollectButton\n');
  execFileSync(DESKTOP, ['--headless', '--data-dir', data, '--now', '2027-01-01T09:00:00', '--frames', '30', '--input', collect],
    { env: ENV, stdio: 'pipe' });
  const sql = ["UPDATE records SET value = 10 WHERE key IN ('NumberOfJellyFish1', 'DisplayNumberOfJellyFish1')"];
  for (let i = 1; i <= 10; i++) sql.push(`INSERT OR REPLACE INTO records VALUES ('JellyfishAge${i}', 'string', '2026/10/01 09:00:00')`);
  execFileSync('sqlite3', [path.join(data, 'save.db'), sql.join('; ')]);
  return fs.readFileSync(path.join(data, 'save.db'));
}

function desktopSeconds(save, frames) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-fig-'));
  fs.mkdirSync(path.join(dir, 'data'));
  fs.writeFileSync(path.join(dir, 'data/save.db'), save);
  const start = process.hrtime.bigint();
  execFileSync(DESKTOP, ['--headless', '--gl', 'es3', '--data-dir', path.join(dir, 'data'), '--now', NOW, '--fixed-dt', '0.0166',
    '--frames', String(frames)], { env: ENV, stdio: 'pipe' });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(dir, { recursive: true, force: true });
  return seconds;
}

// The page with the save in its data folder before the program starts.
async function browserSeconds(browser, base, save, frames) {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  await page.addInitScript((bytes) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (m) => {
        if (m && m !== module && m.preRun) {
          m.preRun.push(() => {
            m.FS.mkdirTree('/data');
            m.FS.writeFile('/data/save.db', new Uint8Array(bytes));
          });
        }
        module = m;
      },
    });
  }, Array.from(save));
  const q = new URLSearchParams();
  for (const a of ['--now', NOW, '--fixed-dt', '0.0166', '--frames', String(frames)]) q.append('arg', a);
  await page.goto(`${base}site/?${q}`);
  await page.waitForFunction(() => window.OndellePage.finished !== undefined, null, { timeout: 300000 });
  const ms = await page.evaluate(() => window.OndellePage.finishedMs);
  await page.close();
  return ms / 1000;
}

const server = await serve(path.join(ROOT, 'build/web'), { port: 0 });
const base = `http://127.0.0.1:${server.address().port}/`;
const launch = (extra = []) =>
  chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', ...extra],
  });

// Start-up.
{
  const browser = await launch();
  const bare = [];
  const game = [];
  for (let i = 0; i < ROUNDS; i++) {
    let page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    await page.goto(`${base}bare/sdl.html`);
    await page.waitForFunction(() => window.bare && window.bare.firstFrameMs);
    bare.push(await page.evaluate(() => window.bare.firstFrameMs));
    await page.close();
    page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    await page.goto(`${base}site/`);
    await page.waitForFunction(() => window.OndellePage.firstFrameMs, null, { timeout: 120000 });
    game.push(await page.evaluate(() => window.OndellePage.firstFrameMs));
    await page.close();
  }
  await browser.close();
  console.log(`first frame after navigation start (median of ${ROUNDS}): game ${median(game).toFixed(0)} ms, ` +
    `bare SDL page ${median(bare).toFixed(0)} ms, ratio ${(median(game) / median(bare)).toFixed(1)}`);
  console.log(`  game: ${game.map((x) => x.toFixed(0)).join(' ')}  bare: ${bare.map((x) => x.toFixed(0)).join(' ')}`);
}

// Frame time with ten grown jellyfish. The browser's frame rate is not capped to the display, so
// each frame takes what it costs.
{
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-fig-save-'));
  const save = tenGrownSave(dir);
  fs.rmSync(dir, { recursive: true, force: true });
  const desktop = (desktopSeconds(save, 300) - desktopSeconds(save, 60)) / 240;
  const browser = await launch(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  const web = ((await browserSeconds(browser, base, save, 300)) - (await browserSeconds(browser, base, save, 60))) / 240;
  await browser.close();
  console.log(`frame with ten grown jellyfish at 540x960: Chromium/SwiftShader ${(web * 1000).toFixed(2)} ms, ` +
    `desktop/llvmpipe ${(desktop * 1000).toFixed(2)} ms, ratio ${(web / desktop).toFixed(2)}`);
}
server.close();
