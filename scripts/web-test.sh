#!/usr/bin/env bash
# Runs the browser tests (tests/web/*.test.mjs): Debian's Chromium, headless with software WebGL 2,
# driven by playwright-core, which is installed into build/web-test the first time (from npm's cache
# when it is there, so later runs need no network).
#   scripts/web-test.sh [node --test arguments, e.g. a test file]
#   scripts/web-test.sh --prepare   only installs playwright-core and stages the bare pages
set -euo pipefail
cd "$(dirname "$0")/.."
NODE_DIR=build/web-test
PLAYWRIGHT_VERSION=1.66.1

command -v /usr/bin/chromium >/dev/null || { echo "chromium is missing: run scripts/deps.sh web" >&2; exit 1; }
if [ ! -f "$NODE_DIR/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$NODE_DIR"
  [ -f "$NODE_DIR/package.json" ] || echo '{ "private": true }' >"$NODE_DIR/package.json"
  # playwright-core never downloads a browser on install; the tests launch /usr/bin/chromium.
  (cd "$NODE_DIR" && npm install --prefer-offline --no-audit --no-fund --save-exact \
    "playwright-core@$PLAYWRIGHT_VERSION" >/dev/null)
fi
web/bare/build.sh
if [ "${1:-}" = --prepare ]; then exit 0; fi
export ONDELLE_WEB_NODE_DIR=$PWD/$NODE_DIR
if [ $# -eq 0 ]; then
  set -- tests/web/*.test.mjs
fi
exec node --test --test-reporter=spec "$@"
