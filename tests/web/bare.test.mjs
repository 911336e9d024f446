// The bare WebGL 2 pages: the browser, its software GL, the SDL2 built for the browser and the
// harness work end to end, and each page's first frame is a reference later startup figures are
// measured against. scripts/web-test.sh stages the pages (web/bare/build.sh) in build/web/bare.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, serve, launch, watchConsole, readPng } from './harness.mjs';

const DIR = path.join(ROOT, 'build/web/bare');
let server, browser;
before(async () => {
  server = await serve(DIR);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Both pages fill window.bare: { clear, frames, version, error, pixel, firstFrameMs }.
const PAGES = [
  { name: 'plain WebGL 2', page: 'index.html', needs: 'bare.js' },
  { name: 'SDL2 for the browser', page: 'sdl.html', needs: 'bare_sdl.wasm' },
];

for (const { name, page: file, needs } of PAGES) {
  const built = fs.existsSync(path.join(DIR, needs));
  test(`${name} page gets WebGL 2 and presents its clear colour`, { skip: !built && `${needs} not built` }, async () => {
    const page = await browser.newPage({ viewport: { width: 320, height: 240 } });
    const errors = watchConsole(page);
    await page.goto(new URL(file, server.url).href);
    await page.waitForFunction(() => window.bare && (window.bare.error || window.bare.frames >= 3));
    const bare = await page.evaluate(() => window.bare);
    assert.equal(bare.error, null);
    // Emscripten reports the context as "OpenGL ES 3.0 (WebGL 2.0 (...))", the browser as "WebGL 2.0 (...)".
    assert.match(bare.version, /(^|\()WebGL 2\.0 /);

    // What GL read back before presenting, and what reached the screen.
    assert.deepEqual(bare.pixel, [...bare.clear, 255]);
    const shot = readPng(await page.screenshot());
    assert.equal(shot.width, 320);
    for (const [x, y] of [[2, 2], [160, 120], [300, 220]]) {
      assert.deepEqual(shot.pixel(x, y), bare.clear, `screen pixel ${x},${y}`);
    }
    assert.deepEqual(errors, []);
    console.log(`${name}: first frame ${bare.firstFrameMs.toFixed(1)} ms after navigation start (${bare.version})`);
    await page.close();
  });
}

test('harness server keeps requests inside its folder', async () => {
  for (const [p, status] of [['/', 200], ['/bare.js', 200], ['/missing.js', 404], ['/%2e%2e/%2e%2e/README.md', 404]]) {
    const res = await fetch(new URL(p, server.url));
    assert.equal(res.status, status, p);
  }
});
