// Saves in the browser, through the saves fixture (web/saves-fixture): the engine's SaveFile
// in the browser's file system with the page's save keeper (web/app/saves.js). The fixture's records
// obey hearts == taps - 5 * owned and bought == owned; each start checks the file as the game does
// and reports in window.fixture.start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT, serve, launch, watchConsole, storedSaves } from './harness.mjs';

const DIR = path.join(ROOT, 'build/web/saves-fixture');
execFileSync(path.join(ROOT, 'web/saves-fixture/build.sh'), { stdio: 'inherit' });
const built = fs.existsSync(path.join(DIR, 'fixture.wasm'));
const skip = !built && 'saves fixture not built (no SQLite for the browser)';
const BUSY = 'Ondelle is open in another tab';

let server, browser;
before(async () => {
  if (skip) return;
  server = await serve(DIR);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

function url(query = '') {
  return new URL('index.html' + query, server.url).href;
}

async function started(page) {
  await page.waitForFunction(() => window.fixture && window.fixture.start, null, { timeout: 20000 });
  return page.evaluate(() => window.fixture.start);
}

function sqlite(file, sql) {
  return execFileSync('sqlite3', [file, sql], { encoding: 'utf8' }).trim();
}

function tmpFile(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-saves-'));
  const file = path.join(dir, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  return file;
}

test('a commit reaches IndexedDB within a second, and at once when the page is left', { skip }, async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = watchConsole(page);
  await page.goto(url('?taps=0'));
  assert.deepEqual(await started(page), { ok: true, error: '', taps: 0, hearts: 0, owned: 0, bought: 0 });

  // Quiet after three taps: the debounced write lands inside a second, with the page still open.
  for (let i = 0; i < 3; i++) await page.evaluate(() => window.fixtureTap());
  const tapped = Date.now();
  await page.waitForFunction(() => Module.ondelleSaves.flushes > 0, null, { timeout: 1000 });
  assert.ok(Date.now() - tapped < 1000);
  const files = await storedSaves(page);
  const saveKey = Object.keys(files).find((k) => k.endsWith('/save.db'));
  assert.ok(saveKey, `save.db among ${Object.keys(files)}`);
  assert.equal(sqlite(tmpFile('save.db', files[saveKey]), "SELECT value FROM records WHERE key='taps'"), '3');

  await page.reload();
  assert.equal((await started(page)).taps, 3);

  // Taps and a reload straight away: the page's hide/leave handlers write before it goes.
  for (let i = 0; i < 2; i++) await page.evaluate(() => window.fixtureTap());
  await page.reload();
  assert.deepEqual(await started(page), { ok: true, error: '', taps: 5, hearts: 5, owned: 0, bought: 0 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('reloads at random moments during taps and purchases leave the save whole', { skip }, async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = watchConsole(page);
  let seed = Number(process.env.ONDELLE_SAVES_SEED || Date.now() % 100000);
  console.log(`random reload moments: ONDELLE_SAVES_SEED=${seed}`);
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);

  await page.goto(url());
  let last = await started(page);
  const RELOADS = 60;
  let purchasesSeen = 0;
  for (let i = 0; i < RELOADS; i++) {
    // Some reloads come before the game has started at all, most while it taps and buys.
    const ms = Math.floor(random() * 700);
    if (ms > 40) await page.waitForFunction(() => window.fixture && window.fixture.start, null, { timeout: 20000 });
    await page.waitForTimeout(ms);
    await page.reload();
    const start = await started(page);
    assert.equal(start.error, '', `reload ${i} after ${ms} ms`);
    assert.ok(start.ok, `reload ${i}: ${JSON.stringify(start)}`);
    // A reload never takes the save back in time.
    assert.ok(start.taps >= last.taps && start.owned >= last.owned, `reload ${i}: ${JSON.stringify([last, start])}`);
    last = start;
    purchasesSeen = start.owned;
  }
  assert.ok(last.taps > 0 && purchasesSeen > 0, `progress kept: ${JSON.stringify(last)}`);

  // The same bytes, read by the desktop's SQLite: a sound database whose records agree.
  await page.waitForTimeout(1000);
  const files = await storedSaves(page);
  const saveKey = Object.keys(files).find((k) => k.endsWith('/save.db'));
  const file = tmpFile('save.db', files[saveKey]);
  assert.equal(sqlite(file, 'PRAGMA integrity_check'), 'ok');
  const record = (key) => Number(sqlite(file, `SELECT value FROM records WHERE key='${key}'`));
  const owned = JSON.parse(sqlite(file, "SELECT value FROM records WHERE key='owned'"));
  assert.equal(record('hearts'), record('taps') - 5 * owned.length);
  assert.equal(record('bought'), owned.length);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second tab is refused and starts once the first is closed', { skip }, async () => {
  const context = await browser.newContext();
  const first = await context.newPage();
  await first.goto(url('?taps=0'));
  await started(first);
  await first.evaluate(() => window.fixtureTap());

  const second = await context.newPage();
  const errors = watchConsole(second);
  await second.goto(url('?taps=0'));
  await second.waitForFunction(() => Module.ondelleSaves && Module.ondelleSaves.refused, null, { timeout: 10000 });
  assert.equal(await second.textContent('#ondelle-notice'), BUSY);
  // Neither the game nor the saves start there.
  await second.waitForTimeout(500);
  assert.equal(await second.evaluate(() => window.fixture), undefined);
  assert.equal(await second.evaluate(() => Object.keys(Module.ondelleSaves.persisted).length), 0);

  await first.close();
  await second.reload();
  const start = await started(second);
  assert.equal(start.taps, 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('export downloads the save; import checks a file before it replaces the save', { skip }, async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(url('?taps=0'));
  await started(page);
  for (let i = 0; i < 4; i++) await page.evaluate(() => window.fixtureTap());

  await page.click('#ondelle-save-menu > button');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#ondelle-export')]);
  assert.equal(download.suggestedFilename(), 'save.db');
  const exported = fs.readFileSync(await download.path());
  const exportedFile = tmpFile('save.db', exported);
  assert.equal(sqlite(exportedFile, 'PRAGMA integrity_check'), 'ok');
  assert.equal(sqlite(exportedFile, "SELECT value FROM records WHERE key='taps'"), '4');

  for (let i = 0; i < 3; i++) await page.evaluate(() => window.fixtureTap());
  const foreign = tmpFile('foreign.db', []);
  fs.rmSync(foreign);
  sqlite(foreign, 'CREATE TABLE notes(text); INSERT INTO notes VALUES (1)');
  const empty = tmpFile('empty.db', []);
  fs.rmSync(empty);
  sqlite(empty, 'CREATE TABLE records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)');
  const BAD = [
    ['not a database', Buffer.from('hello, this is not a save file at all; '.repeat(10)), /not a database/],
    ['an empty file', Buffer.alloc(0), /holds no save data/],
    ['a cut save', exported.subarray(0, exported.length - 700), /cut/],
    ['a database of something else', fs.readFileSync(foreign), /holds other data/],
    ['a save database without records', fs.readFileSync(empty), /holds no save data/],
  ];
  for (const [name, bytes, why] of BAD) {
    const refusal = await page.evaluate((b) => Module.ondelleSaves.importSave(new Uint8Array(b)), Array.from(bytes));
    assert.match(refusal, why, name);
    assert.match(await page.textContent('#ondelle-notice'), /not imported.*Your save is unchanged/, name);
  }
  await page.reload();
  assert.equal((await started(page)).taps, 7, 'the old save is kept');

  // The good one, through the page's file picker: the page reloads into it.
  await page.click('#ondelle-save-menu > button');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#ondelle-import')]);
  await Promise.all([page.waitForEvent('load'), chooser.setFiles(exportedFile)]);
  assert.deepEqual(await started(page), { ok: true, error: '', taps: 4, hearts: 4, owned: 0, bought: 0 });
  await context.close();
});
