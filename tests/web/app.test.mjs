// The installable web app (web/app): manifest and icons, and the service worker staged by
// web/app/stage.mjs over a site. The site here is the saves fixture's program (web/saves-fixture)
// with the app's two lines in its page, so a start is a real module with its wasm.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ROOT, serve, launch, watchConsole } from './harness.mjs';

const APP = path.join(ROOT, 'web/app');
const FIXTURE = path.join(ROOT, 'build/web/saves-fixture');
execFileSync(path.join(ROOT, 'web/saves-fixture/build.sh'), { stdio: 'inherit' });
const skip = !fs.existsSync(path.join(FIXTURE, 'fixture.wasm')) && 'saves fixture not built (no SQLite for the browser)';

function pngSize(file) {
  const buf = fs.readFileSync(file);
  assert.equal(buf.readUInt32BE(0), 0x89504e47, `${file} is a PNG`);
  return [buf.readUInt32BE(16), buf.readUInt32BE(20)];
}

test('the manifest names the game, full-screen portrait, with icons of the sizes it states', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(APP, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Ondelle');
  assert.equal(manifest.short_name, 'Ondelle');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const [w, h] = pngSize(path.join(APP, icon.src));
    assert.equal(`${w}x${h}`, icon.sizes, icon.src);
    sizes.add(icon.sizes);
  }
  // What browsers ask of an installable app.
  assert.ok(sizes.has('192x192') && sizes.has('512x512'));
});

// A site of its own for each test: the fixture's program, a page with the app's lines, a track.
function makeSite(marker) {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'ondelle-app-'));
  for (const file of ['fixture.js', 'fixture.wasm']) fs.copyFileSync(path.join(FIXTURE, file), path.join(site, file));
  fs.mkdirSync(path.join(site, 'music'));
  fs.writeFileSync(path.join(site, 'music/track.ogg'), Buffer.from('OggS pretend music'));
  writePage(site, marker);
  return site;
}

function writePage(site, marker) {
  const page = fs
    .readFileSync(path.join(FIXTURE, 'index.html'), 'utf8')
    .replace('</head>', `<meta name="build" content="${marker}"><link rel="manifest" href="manifest.webmanifest"></head>`)
    .replace('</body>', '<script src="app.js"></script></body>');
  fs.writeFileSync(path.join(site, 'index.html'), page);
  execFileSync('node', [path.join(APP, 'stage.mjs'), site], { stdio: 'inherit' });
}

let browser;
before(async () => {
  if (!skip) browser = await launch();
});
after(async () => {
  await browser?.close();
});

async function started(page) {
  await page.waitForFunction(() => window.fixture && window.fixture.start, null, { timeout: 20000 });
  return page.evaluate(() => window.fixture.start);
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
}

test('the page starts offline after one visit, with a track it played once', { skip }, async () => {
  const site = makeSite('v1');
  const server = await serve(site);
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = watchConsole(page);
  await page.goto(new URL('index.html?taps=0', server.url).href);
  assert.equal((await started(page)).ok, true);
  await controlled(page);
  const track = await page.evaluate(() => fetch('music/track.ogg').then((r) => r.text()));
  assert.equal(track, 'OggS pretend music');

  await context.setOffline(true);
  await page.reload();
  assert.equal((await started(page)).ok, true);
  assert.equal(await page.evaluate(() => fetch('music/track.ogg').then((r) => r.text())), track);
  assert.equal(await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()).then((m) => m.name)), 'Ondelle');
  assert.deepEqual(errors, []);
  // A file it never fetched is not there offline: the worker does not make things up.
  await assert.rejects(page.evaluate(() => fetch('music/other.ogg').then((r) => r.status)));
  await context.close();
  await server.close();
});

test('an updated build replaces the cache whole, at the next start', { skip }, async () => {
  const site = makeSite('v1');
  const server = await serve(site);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await started(page);
  await controlled(page);
  const marker = () => page.evaluate(() => document.querySelector('meta[name=build]').content);
  const cacheNames = () => page.evaluate(() => caches.keys());
  const [oldShell] = (await cacheNames()).filter((n) => n.startsWith('ondelle-shell-'));

  writePage(site, 'v2');
  // This start still runs the old build, from its cache, while the new worker installs and waits.
  await page.reload();
  await started(page);
  assert.equal(await marker(), 'v1');
  await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), null, {
    timeout: 20000,
    polling: 200,
  });
  // The next one lets it in and loads again, all of the new build.
  await page.reload();
  await page.waitForFunction(() => document.querySelector('meta[name=build]')?.content === 'v2', null, {
    timeout: 20000,
  });
  await started(page);
  await page.waitForFunction((old) => caches.keys().then((names) => !names.includes(old)), oldShell, { timeout: 10000 });
  const shells = (await cacheNames()).filter((n) => n.startsWith('ondelle-shell-'));
  assert.equal(shells.length, 1);
  assert.notEqual(shells[0], oldShell);

  // Every cached shell file is the new site's file, byte for byte.
  const cached = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    const out = {};
    for (const request of await cache.keys()) {
      out[new URL(request.url).pathname.slice(1)] = Array.from(new Uint8Array(await (await cache.match(request)).arrayBuffer()));
    }
    return out;
  }, shells[0]);
  assert.ok(Object.keys(cached).includes('index.html') && Object.keys(cached).includes('fixture.wasm'));
  for (const [file, bytes] of Object.entries(cached)) {
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(site, file))), file);
  }
  await context.close();
  await server.close();
});

// The game itself (build/web/site, from scripts/web-build.sh), staged with the app.
const SITE = path.join(ROOT, 'build/web/site');
const noGame = !fs.existsSync(path.join(SITE, 'sw.js')) && 'the browser build is missing (scripts/web-build.sh)';

test('the game starts offline after one visit', { skip: skip || noGame }, async () => {
  const server = await serve(SITE);
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = watchConsole(page);
  const firstFrame = () =>
    page.waitForFunction(() => window.OndellePage.firstFrameMs || window.OndellePage.failed, null, { timeout: 60000 });
  await page.goto(server.url);
  await firstFrame();
  await controlled(page);
  // The worker's install fetches the shell on its own: offline only once it has all of it.
  await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => r.active && r.active.state === 'activated'));

  await context.setOffline(true);
  await page.reload();
  await firstFrame();
  assert.equal(await page.evaluate(() => window.OndellePage.failed || null), null);
  assert.deepEqual(errors, []);
  await context.close();
  await server.close();
});
