// The browser build's device pieces (engine/device/web): links in a new tab, the share sheet or
// its fallback, vibration. Driven through the saves fixture's page (web/saves-fixture/device.cpp),
// with the browser's APIs replaced by recorders where a headless browser has none of its own.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, serve, launch, watchConsole } from './harness.mjs';

const DIR = path.join(ROOT, 'build/web/saves-fixture');
execFileSync(path.join(ROOT, 'web/saves-fixture/build.sh'), { stdio: 'inherit' });
const skip = !fs.existsSync(path.join(DIR, 'fixture.wasm')) && 'saves fixture not built (no SQLite for the browser)';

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

// A page of the fixture; `apis` (run before the page's scripts) stands in for the browser's.
async function open(context, apis) {
  const page = await context.newPage();
  if (apis) await page.addInitScript(apis);
  const errors = watchConsole(page);
  await page.goto(new URL('index.html?taps=0', server.url).href);
  await page.waitForFunction(() => window.fixture && window.fixture.start, null, { timeout: 20000 });
  return { page, errors };
}

test('links open in a new tab with no hold on the game; the game pages from beside it', { skip }, async () => {
  const context = await browser.newContext();
  await context.route('https://example.org/**', (route) => route.fulfill({ body: 'elsewhere' }));
  // The site serves the game's pages there (web/app/stage.mjs); this fixture's server does not.
  await context.route('**/pages/**', (route) => route.fulfill({ body: 'a page of the game' }));
  const { page, errors } = await open(context);
  const CASES = [
    ['https://example.org/more-games', 'https://example.org/more-games'],
    ['file:///assets/pages/privacy.html', new URL('pages/privacy.html', server.url).href],
    ['file:///assets/pages/My%20Notes.html', new URL('pages/My%20Notes.html', server.url).href],
    ['file:///assets/pages/%2e%2e/secret.html', null],
    ['file:///etc/passwd', null],
    ['javascript:alert(1)', null],
  ];
  for (const [link, expected] of CASES) {
    const opened = context.waitForEvent('page', { timeout: 1500 }).catch(() => null);
    await page.evaluate((url) => Module.ccall('fixture_open_link', null, ['string'], [url]), link);
    const tab = await opened;
    if (expected === null) {
      assert.equal(tab, null, `${link} opened nothing`);
      continue;
    }
    assert.ok(tab, `${link} opened a tab`);
    await tab.waitForLoadState();
    assert.equal(tab.url(), expected);
    assert.equal(await tab.evaluate(() => window.opener), null, `${link}: noopener`);
    await tab.close();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// Recorders for the share sheet, the clipboard and vibration; `share` says how the sheet answers.
function recorders(share) {
  return `
    window.calls = { share: [], clipboard: [], vibrate: [] };
    const mode = ${JSON.stringify(share)};
    if (mode !== 'none') {
      navigator.canShare = (data) => !!(data && data.files && data.files.every((f) => f.type === 'image/png'));
      navigator.share = async (data) => {
        window.calls.share.push({ text: data.text, url: data.url,
          files: (data.files || []).map((f) => ({ name: f.name, type: f.type, size: f.size })) });
        if (mode === 'refuse') throw new DOMException('no recent tap', 'NotAllowedError');
        if (mode === 'cancel') throw new DOMException('closed', 'AbortError');
      };
    } else {
      delete Navigator.prototype.share;
      delete Navigator.prototype.canShare;
    }
    Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (t) => { window.calls.clipboard.push(t); } } });
    navigator.vibrate = (pattern) => { window.calls.vibrate.push(pattern); return true; };
  `;
}

test('the share sheet gets the picture where it can share files, else a download and the clipboard', { skip }, async () => {
  const CASES = [
    // [sheet, picture, bits (1 sheet, 2 copied, 4 downloaded), download expected]
    ['accept', '/tmp/shot.png', 1, false],
    ['cancel', '/tmp/shot.png', 1, false],
    ['refuse', '/tmp/shot.png', 1, true],
    ['none', '/tmp/shot.png', 2 | 4, true],
    ['accept', '', 2, false],
  ];
  for (const [mode, picture, bits, download] of CASES) {
    const context = await browser.newContext({ acceptDownloads: true });
    const { page, errors } = await open(context, recorders(mode));
    const downloaded = page.waitForEvent('download', { timeout: 1500 }).catch(() => null);
    const result = await page.evaluate(
      (p) => Module.ccall('fixture_share', 'number', ['string', 'string', 'string'], ['A calm tank', 'https://example.org/', p]),
      picture
    );
    assert.equal(result, bits, `${mode} ${picture}`);
    const file = await downloaded;
    assert.equal(!!file, download, `${mode} ${picture}: download`);
    if (file) assert.equal(file.suggestedFilename(), 'shot.png');
    const calls = await page.evaluate(() => window.calls);
    if (bits & 1) {
      assert.deepEqual(calls.share, [
        { text: 'A calm tank', url: 'https://example.org/', files: [{ name: 'shot.png', type: 'image/png', size: 24 }] },
      ]);
    } else {
      assert.deepEqual(calls.share, []);
    }
    // The text reaches the clipboard whenever the picture did not go to the sheet.
    assert.deepEqual(calls.clipboard, mode === 'refuse' || !(bits & 1) ? ['A calm tank\nhttps://example.org/'] : []);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('vibration plays the phone pattern, and says so where the browser cannot vibrate', { skip }, async () => {
  const context = await browser.newContext();
  const { page } = await open(context, recorders('none'));
  const vibrate = (p) => page.evaluate((q) => Module.ccall('fixture_vibrate', 'number', ['number', 'number', 'number', 'number'], q), p);
  assert.equal(await vibrate([0, 40, 60, 20]), 1);
  assert.equal(await vibrate([30, 20, 0, 0]), 1);
  // The browser's form starts with a vibration: a zero-length one stands before the first wait.
  assert.deepEqual(await page.evaluate(() => window.calls.vibrate), [
    [0, 0, 40, 60, 20],
    [0, 30, 20, 0, 0],
  ]);
  await page.evaluate(() => {
    delete navigator.vibrate;
    delete Navigator.prototype.vibrate;
  });
  assert.equal(await vibrate([0, 20, 0, 0]), 0);
  await context.close();
});
