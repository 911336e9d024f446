#!/usr/bin/env bash
# Builds the saves fixture into build/web/saves-fixture: fixture.cpp with the engine's storage and
# the page's save keeper (web/app/saves.js), against the SQLite from scripts/web-deps.sh, and
# device.cpp with the browser build's device pieces.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=build/web/saves-fixture
PREFIX=build/web-deps/prefix
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$PREFIX/lib/libsqlite3.a" ]; then
  echo "saves fixture: no SQLite in $PREFIX (scripts/web-deps.sh sqlite); not built" >&2
  exit 0
fi
mkdir -p "$OUT/headers"
# The test files run at once and each builds it first: one at a time.
exec 9>"$OUT/.build-lock"
flock 9
[ -e "$OUT/headers/nlohmann" ] || ln -s /usr/include/nlohmann "$OUT/headers/nlohmann"
cp web/saves-fixture/index.html "$OUT/"
SOURCES=(web/saves-fixture/fixture.cpp engine/storage/SaveFile.cpp engine/storage/SqliteRecordStore.cpp
  engine/storage/StoreHooks.cpp engine/storage/web/WebStoreHooks.cpp engine/storage/web/SaveImport.cpp
  engine/core/Log.cpp web/saves-fixture/device.cpp engine/device/web/WebDevice.cpp)
stale=0
for f in "${SOURCES[@]}" engine/storage/*.h engine/device/web/*.h web/app/saves.js; do
  [ "$f" -nt "$OUT/fixture.wasm" ] && stale=1
done
[ -f "$OUT/fixture.wasm" ] || stale=1
if [ $stale -eq 1 ]; then
  mkdir -p "$OUT/tmp"
  em++ -std=c++20 -O1 -fexceptions -I. -I"$PREFIX/include" -I"$OUT/headers" "${SOURCES[@]}" "$PREFIX/lib/libsqlite3.a" \
    --pre-js web/app/saves.js -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall -sALLOW_MEMORY_GROWTH=1 \
    -o "$OUT/tmp/fixture.js"
  mv "$OUT/tmp/fixture.wasm" "$OUT/fixture.wasm"
  mv "$OUT/tmp/fixture.js" "$OUT/fixture.js"
fi
