#!/usr/bin/env bash
# Stages the bare pages in build/web/bare: the plain WebGL 2 page as it is, and bare_sdl.c built
# with emcc against the SDL2 from scripts/web-deps.sh (skipped, with a note, where that is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=build/web/bare
PREFIX=build/web-deps/prefix
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$OUT"
cp web/bare/index.html web/bare/bare.js web/bare/sdl.html "$OUT/"
if [ ! -f "$PREFIX/lib/libSDL2.a" ]; then
  echo "bare_sdl: no SDL2 in $PREFIX (scripts/web-deps.sh sdl2); not built" >&2
  exit 0
fi
if [ ! -f "$OUT/bare_sdl.wasm" ] || [ web/bare/bare_sdl.c -nt "$OUT/bare_sdl.wasm" ] ||
  [ "$PREFIX/lib/libSDL2.a" -nt "$OUT/bare_sdl.wasm" ]; then
  # -o x.js, not .html: the page is ours. WebGL 2 only, no threads, no downloaded ports.
  emcc -O2 web/bare/bare_sdl.c -I"$PREFIX/include/SDL2" "$PREFIX/lib/libSDL2.a" \
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sUSE_SDL=0 -sEXPORTED_RUNTIME_METHODS=UTF8ToString \
    -o "$OUT/bare_sdl.js"
fi
