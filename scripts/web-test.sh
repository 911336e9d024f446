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
if [ "${ONDELLE_WEB_NO_SKIP:-}" != 1 ]; then
  exec node --test --test-reporter=spec "$@"
fi
# CI's run (ONDELLE_WEB_NO_SKIP=1) has built everything the tests load: a test that skips for a
# missing build fails the run rather than passing unseen.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
node --test --test-reporter=spec "$@" 2>&1 | tee "$log"
if grep -Eq '^[^ ]+ skipped [1-9]' "$log"; then
  echo "browser tests were skipped (a build they load is missing): see the skipped lines above" >&2
  exit 1
fi
