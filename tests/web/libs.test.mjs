// The libraries scripts/web-deps.sh built link together and work under Node (web/smoke/libs.c), and
// the engine's C++ (coroutines, exceptions) works with the browser build's options (web/smoke/cxx.cpp).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { ROOT } from './harness.mjs';

const LIBS = ['sqlite3', 'SDL2', 'freetype', 'SDL2_ttf', 'ogg', 'vorbis'];
const missing = LIBS.filter((l) => !fs.existsSync(path.join(ROOT, `build/web-deps/prefix/lib/lib${l}.a`)));

test('browser libraries and C++ options link and run', { skip: missing.length > 0 && `not built: ${missing.join(', ')}` }, () => {
  const run = spawnSync(path.join(ROOT, 'web/smoke/run.sh'), { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stdout + run.stderr);
  for (const name of ['sqlite', 'freetype', 'sdl2_ttf', 'ogg', 'vorbis', 'coroutines', 'exceptions']) {
    assert.match(run.stdout, new RegExp(`^ok ${name}\\b`, 'm'), run.stdout);
  }
});
