#!/usr/bin/env bash
# Compiles the engine and game sources for the browser with `em++ -fsyntax-only` against the
# libraries scripts/web-deps.sh built, and sorts the failures by their first error: the list of
# what stands between the desktop code and a WebAssembly build.
#   web/syntax-check.sh [SOURCE...]   (default: every engine/ and game/ .cpp)
# Writes build/web-check/<source>.log per failing file and prints one line per distinct first error.
set -uo pipefail
cd "$(dirname "$0")/.."
PREFIX=build/web-deps/prefix
OUT=build/web-check
JOBS=${WEB_CHECK_JOBS:-2}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -d "$PREFIX/include" ] || { echo "run scripts/web-deps.sh first" >&2; exit 1; }

# Header-only libraries are the same for every target: reach Debian's copies through a folder of
# links, so no other host header comes along.
HDRS=$OUT/headers
mkdir -p "$HDRS"
for h in glm nlohmann stb imgui; do
  [ -e "$HDRS/$h" ] || ln -s "/usr/include/$h" "$HDRS/$h"
done

FLAGS=(-std=c++20 -fsyntax-only -I. -Iweb/compat -I"$PREFIX/include" -I"$PREFIX/include/SDL2" -I"$HDRS"
  -I"$HDRS/stb" -I"$HDRS/imgui")
if [ $# -eq 0 ]; then
  mapfile -t SOURCES < <(find engine game -name '*.cpp' | sort)
else
  SOURCES=("$@")
fi
rm -rf "$OUT/logs" && mkdir -p "$OUT/logs"
export OUT
printf '%s\n' "${SOURCES[@]}" | xargs -P "$JOBS" -I{} sh -c '
  log="$OUT/logs/$(echo "{}" | tr / _).log"
  em++ "$@" "{}" >"$log" 2>&1 && rm -f "$log"' _ "${FLAGS[@]}"

failed=$(ls "$OUT/logs" | wc -l)
echo "${#SOURCES[@]} sources, $failed fail"
# The first error of each failing file, its location stripped, counted.
for log in "$OUT"/logs/*.log; do
  [ -e "$log" ] || continue
  grep -m1 'error:' "$log" | sed 's/^[^ ]*: error: //'
done | sort | uniq -c | sort -rn
