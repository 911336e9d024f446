// The game's own saves in the browser (build/web/site, from scripts/web-build.sh): a heart earned
// by a scripted tap survives a reload, and reloads at random moments while the game taps and buys
// leave a save that the next start opens with every purchase whole. The game's command line and
// its --input script go in the page's address (web/shell/loader.js); the files are read back from
// IndexedDB and the page's file system and checked with the desktop's sqlite3.
import { test, before, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT, serve, launch, storedSaves } from './harness.mjs';

const SITE = path.join(ROOT, 'build/web/site');
const skip = !fs.existsSync(path.join(SITE, 'ondelle.wasm')) && 'the browser build is missing (scripts/web-build.sh)';
// A fixed day, instant adverts and English, as the desktop's crash checks run the game.
const ARGS = ['--fixed-dt', '0.05', '--now', '2026-05-01T10:05:00', '--ads', 'instant', '--lang', 'en'];
const SAVE = '/data/save.db';
const PRICE = 300; // Spotted Jelly, in diamonds (product 8)
const MONEY = 1000000;

let server, browser;
before(async () => {
  if (skip) return;
  server = await serve(SITE);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});
// A test that fails leaves no page behind to draw beside the next ones and slow them.
afterEach(async () => {
  for (const context of browser?.contexts() ?? []) await context.close().catch(() => {});
});

function gameUrl(script, extra = []) {
  const q = new URLSearchParams();
  for (const a of [...ARGS, ...extra]) q.append('arg', a);
  if (script !== undefined) q.set('input', script);
  return new URL('?' + q, server.url).href;
}

function watch(page) {
  const problems = [];
  page.on('console', (msg) => {
    // A scripted tap on the water asks for a buzz; with no real touch on the page the browser
    // refuses it and says so, as it should.
    if (msg.type() === 'error' && !msg.text().startsWith('Blocked call to navigator.vibrate')) problems.push(msg.text());
  });
  page.on('pageerror', (err) => problems.push(String(err)));
  return problems;
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.OndellePage.firstFrameMs || window.OndellePage.failed !== undefined, null, {
    timeout: 60000,
  });
  const failed = await page.evaluate(() => window.OndellePage.failed || null);
  assert.equal(failed, null, 'the game did not start');
}

// The page's file, as the running game has it.
function fileInPage(page, file) {
  return page.evaluate((f) => Array.from(window.OndellePage.module.FS.readFile(f)), file);
}

// Writes files into IndexedDB from a page of the site that does not run the game.
async function storeFiles(page, files) {
  await page.goto(new URL('manifest.webmanifest', server.url).href);
  await page.evaluate(
    (entries) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('ondelle-saves', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('files');
        open.onsuccess = () => {
          const tx = open.result.transaction('files', 'readwrite');
          const store = tx.objectStore('files');
          for (const [k, v] of Object.entries(entries)) store.put(k === '#seq' ? v : new Uint8Array(v), k);
          tx.oncomplete = () => {
            open.result.close();
            localStorage.removeItem('ondelle-saves-backup');
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    files
  );
}

function sql(bytes, query) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-saves-game-'));
  const file = path.join(dir, 'save.db');
  fs.writeFileSync(file, Buffer.from(bytes));
  try {
    return execFileSync('sqlite3', [file, query], { encoding: 'utf8' }).trim();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function record(bytes, key) {
  const value = sql(bytes, `SELECT value FROM records WHERE key = '${key}'`);
  return value === '' ? null : value;
}

// After a first start: the bonus collected, then the game quits (its frame limit) and its last
// commits reach IndexedDB.
async function firstStart(page, script) {
  await page.goto(gameUrl(script, ['--frames', '60']));
  await page.waitForFunction(() => window.OndellePage.finished !== undefined, null, { timeout: 120000 });
  await page.waitForFunction(
    () => window.OndellePage.module.ondelleSaves.flushes > 0 && window.OndellePage.module.ondelleSaves.persisted['/data/save.db'],
    null,
    { timeout: 5000 }
  );
  return storedSaves(page);
}

test('a heart earned by a tap survives a reload', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const problems = watch(page);
  const files = await firstStart(page, ['1 click CollectButton', '5 click CollectButton', '20 tap 270 600', '30 tap 270 600'].join('\n'));
  const hearts = Number(record(files[SAVE], 'SatietyPoint'));
  assert.ok(hearts >= 1, `hearts after two taps: ${hearts}`);

  await page.goto(gameUrl(undefined));
  await firstFrame(page);
  assert.equal(Number(record(await fileInPage(page, SAVE), 'SatietyPoint')), hearts);
  assert.deepEqual(problems, []);
  await context.close();
});

test('reloads at random moments while the game taps and buys keep every purchase whole', { skip }, async () => {
  // A small window: what is tested is the saves, and a quarter of the pixels gives a small
  // machine more frames (and so more commits to fall among) in each of the fifty starts.
  const context = await browser.newContext({ viewport: { width: 270, height: 480 } });
  const page = await context.newPage();
  const problems = watch(page);
  let seed = Number(process.env.ONDELLE_SAVES_SEED || Date.now() % 100000);
  console.log(`random reload moments: ONDELLE_SAVES_SEED=${seed}`);
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;

  // A started game with diamonds to spend, put where the page keeps it.
  const files = await firstStart(page, '10 click CollectButton');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-seed-'));
  fs.writeFileSync(path.join(dir, 'save.db'), Buffer.from(files[SAVE]));
  execFileSync('sqlite3', [path.join(dir, 'save.db'), `UPDATE records SET value = ${MONEY} WHERE key = 'Money'`]);
  await storeFiles(page, { [SAVE]: Array.from(fs.readFileSync(path.join(dir, 'save.db'))), '#seq': files['#seq'] + 1 });
  fs.rmSync(dir, { recursive: true, force: true });
  problems.length = 0; // the manifest's page asked for a favicon the site has not

  // Taps on the water, then the store, then Spotted Jelly again and again.
  const lines = ['3 tap 135 300', '5 tap 135 300', '7 click MenuButton', '12 click ShopButton'];
  for (let f = 18; f <= 120; f += 3) lines.push(`${f} click Product8/PurchaseButton`);
  const url = gameUrl(lines.join('\n'));

  const RELOADS = 50;
  let last = 0;
  for (let i = 0; i < RELOADS; i++) {
    await page.goto(url);
    if (random() < 0.15) {
      // Now and then while the page is still loading.
      await page.waitForTimeout(Math.floor(random() * 300));
      continue;
    }
    await firstFrame(page);
    // The start found a file the game's checks passed (it is running); the same bytes, by sqlite3.
    const save = await fileInPage(page, SAVE);
    assert.equal(sql(save, 'PRAGMA integrity_check'), 'ok', `reload ${i}`);
    const money = Number(record(save, 'Money'));
    const spotted = Number(record(save, 'NumberOfJellyFish8') || 0);
    assert.equal(money + PRICE * spotted, MONEY, `reload ${i}: ${spotted} bought, ${money} left`);
    assert.ok(spotted >= last, `reload ${i}: ${spotted} jellyfish after ${last}`);
    last = spotted;
    // The next reload falls just after one of this run's commits (taps, purchases), or between
    // two: after the n-th, at a random few milliseconds.
    const commits = 1 + Math.floor(random() * 12);
    await page
      .waitForFunction((n) => window.OndellePage.module.ondelleSaves.commits >= n, commits, { timeout: 6000, polling: 5 })
      .catch(() => {});
    await page.waitForTimeout(Math.floor(random() * 120));
  }
  // The last start's file, once more: purchases were made and kept.
  await page.goto(gameUrl(undefined));
  await firstFrame(page);
  const save = await fileInPage(page, SAVE);
  const spotted = Number(record(save, 'NumberOfJellyFish8') || 0);
  assert.ok(spotted > 0 && spotted >= last, `jellyfish bought and kept: ${spotted}`);
  assert.equal(Number(record(save, 'Money')) + PRICE * spotted, MONEY);
  console.log(`${RELOADS} reloads: ${spotted} purchases kept`);
  assert.deepEqual(problems, []);
  await context.close();
});

test("an import passes the game's own record checks before it replaces the save", { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const files = await firstStart(page, '10 click CollectButton');
  const good = files[SAVE];
  await page.goto(gameUrl(undefined));
  await firstFrame(page);
  const before = record(await fileInPage(page, SAVE), 'Money');

  // Sound SQLite files of our layout that the game itself would not start on.
  const variant = (change) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-import-'));
    const file = path.join(dir, 'save.db');
    fs.writeFileSync(file, Buffer.from(good));
    execFileSync('sqlite3', [file, change]);
    const bytes = Array.from(fs.readFileSync(file));
    fs.rmSync(dir, { recursive: true, force: true });
    return bytes;
  };
  const BAD = [
    ['no version record', variant("DELETE FROM records WHERE key = 'SaveDataVersion'")],
    ['money that is text', variant("UPDATE records SET value = 'lots' WHERE key = 'Money'")],
  ];
  for (const [name, bytes] of BAD) {
    const refusal = await page.evaluate((b) => window.OndellePage.module.ondelleSaves.importSave(new Uint8Array(b)), bytes);
    assert.notEqual(refusal, '', `${name} was imported`);
  }
  const richer = variant("UPDATE records SET value = 4321 WHERE key = 'Money'");
  await Promise.all([
    page.waitForEvent('load'),
    page.evaluate((b) => window.OndellePage.module.ondelleSaves.importSave(new Uint8Array(b)), richer),
  ]);
  await firstFrame(page);
  assert.notEqual(before, '4321');
  assert.equal(record(await fileInPage(page, SAVE), 'Money'), '4321');
  await context.close();
});

test('a second tab of the game is refused, and plays once the first is closed', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const first = await context.newPage();
  await first.goto(gameUrl(undefined));
  await firstFrame(first);

  const second = await context.newPage();
  const problems = watch(second);
  await second.goto(gameUrl(undefined));
  await second.waitForFunction(() => window.OndellePage.module?.ondelleSaves?.refused, null, { timeout: 30000 });
  assert.equal(await second.textContent('#ondelle-notice'), 'Ondelle is open in another tab');
  await second.waitForTimeout(1500);
  assert.equal(await second.evaluate(() => window.OndellePage.firstFrameMs), undefined, 'the game started');
  assert.equal(await second.evaluate(() => window.OndellePage.module.FS.analyzePath('/data/save.db').exists), false);

  await first.close();
  await second.reload();
  await firstFrame(second);
  assert.deepEqual(problems, []);
  await context.close();
});
