#!/usr/bin/env bash
# Compiles every engine/ and game/ source for the browser (the options the web build will need)
# and links them with the libraries from scripts/web-deps.sh, letting undefined symbols through,
# then lists what is still undefined: the link-time half of web/syntax-check.sh's list.
#   web/link-check.sh      objects in build/web-check/obj (rebuilt when the source is newer)
set -uo pipefail
cd "$(dirname "$0")/.."
PREFIX=build/web-deps/prefix
OUT=build/web-check
OBJ=$OUT/obj
JOBS=${WEB_CHECK_JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f "$PREFIX/lib/libSDL2.a" ] || { echo "run scripts/web-deps.sh first" >&2; exit 1; }
HDRS=$OUT/headers
mkdir -p "$HDRS" "$OBJ"
for h in glm nlohmann stb imgui; do
  [ -e "$HDRS/$h" ] || ln -s "/usr/include/$h" "$HDRS/$h"
done

# -fexceptions: Emscripten's default makes every throw abort. No -mtail-call: the coroutines
# hand over without symmetric transfer, so no wasm tail calls are needed. The defines stand in for
# what CMake passes.
export CXXFLAGS="-std=c++20 -O0 -fexceptions -Wno-deprecated-experimental-coroutine
  -DONDELLE_VERSION=\"0\" -DONDELLE_BUILD_DIR=\"/build\" -DONDELLE_ASSET_DIR=\"/assets\"
  -DONDELLE_GENERATED_ASSET_DIR=\"/generated\" -I. -Iweb/compat -I$PREFIX/include
  -I$PREFIX/include/SDL2 -I$PREFIX/include/freetype2 -I$HDRS -I$HDRS/stb -I$HDRS/imgui"
export OBJ
find engine game -name '*.cpp' | sort | xargs -P "$JOBS" -I{} sh -c '
  o="$OBJ/$(echo "{}" | tr / _).o"
  [ -f "$o" ] && [ "$o" -nt "{}" ] && exit 0
  em++ $CXXFLAGS -c "{}" -o "$o" >"$o.log" 2>&1 && rm -f "$o.log" || { rm -f "$o"; echo "compile FAIL {}"; }'

mkdir -p "$OUT/link"
em++ -fexceptions "$OBJ"/*.o -L"$PREFIX/lib" -lSDL2_ttf -lfreetype -lSDL2 -lvorbisfile \
  -lvorbis -logg -lsqlite3 -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 \
  -sALLOW_MEMORY_GROWTH=1 -Wl,--allow-undefined -o "$OUT/link/ondelle.js" >"$OUT/link.log" 2>&1
grep -i 'undefined symbol' "$OUT/link.log" | sed 's/.*undefined symbol: //; s/ (referenced.*//' |
  sort -u | c++filt | sed 's/(.*//' | sort -u >"$OUT/undefined.txt"
echo "$(ls "$OBJ"/*.o | wc -l) objects, $(wc -l <"$OUT/undefined.txt") undefined symbols" \
  "(list: $OUT/undefined.txt, link log: $OUT/link.log)"
