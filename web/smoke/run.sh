#!/usr/bin/env bash
# Builds web/smoke/libs.c against every library in build/web-deps/prefix, and web/smoke/cxx.cpp
# with the C++ options the browser build needs, and runs both under Node.
set -euo pipefail
cd "$(dirname "$0")/../.."
PREFIX=build/web-deps/prefix
OUT=build/web-check
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$OUT"
# One self-contained file for Node: this Emscripten's loader fetches a separate .wasm by URL,
# which Node's fetch cannot do with a file path.
emcc -O1 web/smoke/libs.c -I"$PREFIX/include" -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" \
  -L"$PREFIX/lib" -lSDL2_ttf -lfreetype -lSDL2 -lvorbis -logg -lsqlite3 \
  -sUSE_SDL=0 -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$OUT/libs.js"
node "$OUT/libs.js"
# The coroutine header maps std::experimental, which clang 14 flags as deprecated.
em++ -std=c++20 -O1 -fexceptions -Iweb/compat -Wno-deprecated-experimental-coroutine web/smoke/cxx.cpp \
  -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$OUT/cxx.js"
node "$OUT/cxx.js"
