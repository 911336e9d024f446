// The bare WebGL 2 page: the browser, its software GL and the harness work end to end, and the
// page's first frame is the reference later startup figures are measured against.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { ROOT, serve, launch, watchConsole, readPng } from './harness.mjs';

let server, browser;
before(async () => {
  server = await serve(path.join(ROOT, 'web/bare'));
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('bare page gets WebGL 2 and presents its clear colour', async () => {
  const page = await browser.newPage({ viewport: { width: 320, height: 240 } });
  const errors = watchConsole(page);
  await page.goto(server.url);
  await page.waitForFunction(() => window.bare && (window.bare.error || window.bare.frames >= 3));
  const bare = await page.evaluate(() => window.bare);
  assert.equal(bare.error, null);
  assert.match(bare.version, /^WebGL 2\.0/);

  // What GL read back before presenting, and what reached the screen.
  assert.deepEqual(bare.pixel, [...bare.clear, 255]);
  const shot = readPng(await page.screenshot());
  assert.equal(shot.width, 320);
  for (const [x, y] of [[0, 0], [160, 120], [319, 239]]) {
    assert.deepEqual(shot.pixel(x, y), bare.clear, `screen pixel ${x},${y}`);
  }
  assert.deepEqual(errors, []);
  console.log(`bare first frame: ${bare.firstFrameMs.toFixed(1)} ms after navigation start (${bare.version})`);
});

test('harness server keeps requests inside its folder', async () => {
  for (const [p, status] of [['/', 200], ['/bare.js', 200], ['/missing.js', 404], ['/%2e%2e/%2e%2e/README.md', 404]]) {
    const res = await fetch(new URL(p, server.url));
    assert.equal(res.status, status, p);
  }
});
