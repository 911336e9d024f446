#!/usr/bin/env bash
# Builds the game for the browser and stages the site in build/web/site:
#   index.html, ondelle.js/.wasm (the program), ondelle.data + ondelle.data.js (assets and fonts,
#   preloaded into the page's file system), music/ (fetched when a track first plays), the page's
#   loader and styles. Prints the download sizes raw and as a static host serves them (gzip, brotli).
#   scripts/web-build.sh            configure (first time) and build
#   WEB_BUILD_TYPE=Debug ...        an unoptimised build (default Release)
# Needs `scripts/deps.sh web`; builds the libraries (scripts/web-deps.sh) the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${WEB_BUILD_JOBS:-4}
TYPE=${WEB_BUILD_TYPE:-Release}
BUILD=$ROOT/build/web/cmake
SITE=$ROOT/build/web/site
DESKTOP=$ROOT/build/release

command -v emcmake >/dev/null || { echo "emcmake is missing: run scripts/deps.sh web" >&2; exit 1; }
# The libraries: built the first time, a stamp each after that.
deps_log=$(scripts/web-deps.sh) || { echo "$deps_log"; exit 1; }
grep -v 'already built' <<<"$deps_log" || true

# The generated assets (music, effects) come from the desktop build's generators: they are the
# same files, and the generators are host programs.
if [ ! -f "$DESKTOP/assets/audio/SE_Tap.wav" ]; then
  echo "web-build: generating the audio with the desktop build ($DESKTOP)"
  cmake --preset release >/dev/null
  cmake --build --preset release --target audio_assets -j "$JOBS" >/dev/null
fi

if [ ! -f "$BUILD/build.ninja" ]; then
  emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$TYPE" -DONDELLE_UNITY=ON \
    -DONDELLE_WERROR=ON >"$ROOT/build/web/configure.log" 2>&1 \
    || { tail -30 "$ROOT/build/web/configure.log" >&2; exit 1; }
fi
cmake --build "$BUILD" --target ondelle -j "$JOBS"

# The site.
rm -rf "$SITE.new" && mkdir -p "$SITE.new/music"
cp "$BUILD/ondelle.js" "$BUILD/ondelle.wasm" "$SITE.new/"
cp web/shell/index.html web/shell/loader.js web/shell/style.css "$SITE.new/"
# Preloaded data: everything the game ships but the music, which each track fetches on first play.
STAGE=$ROOT/build/web/data
rm -rf "$STAGE" && mkdir -p "$STAGE/game/generated/audio" "$STAGE/game/fonts"
cp -r assets "$STAGE/game/assets"
cp "$DESKTOP"/assets/audio/*.wav "$STAGE/game/generated/audio/"
cp "$DESKTOP"/assets/audio/*.ogg "$SITE.new/music/"
cp /usr/share/fonts/opentype/mplus/Mplus2-Medium.otf \
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf "$STAGE/game/fonts/"
python3 /usr/share/emscripten/tools/file_packager.py "$SITE.new/ondelle.data" --preload "$STAGE/game@/game" \
  --js-output="$SITE.new/ondelle.data.js" --no-node 2>&1 >/dev/null | grep -v '^Remember to build' || true
# The web app: manifest, icons, the game's pages, the service worker named after this build.
node web/app/stage.mjs "$SITE.new"
rm -rf "$SITE" && mv "$SITE.new" "$SITE"

# Sizes: raw, and compressed as a static host serves them (gzip -9, brotli at its highest).
node -e '
const fs = require("fs"), zlib = require("zlib"), path = require("path");
const row = (n, a, b, c) => console.log(n.padEnd(24) + String(a).padStart(10) + String(b).padStart(10) + String(c).padStart(10));
row("file", "bytes", "gzip", "brotli");
const sum = [0, 0, 0];
for (const f of process.argv.slice(1)) {
  const raw = fs.readFileSync(f);
  const gz = zlib.gzipSync(raw, { level: 9 }).length;
  const br = zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  const music = f.includes("/music/");
  if (!music) { sum[0] += raw.length; sum[1] += gz; sum[2] += br; }
  row((music ? "music/" : "") + path.basename(f), raw.length, gz, br);
}
row("first download", ...sum);
' "$SITE"/ondelle.wasm "$SITE"/ondelle.js "$SITE"/ondelle.data "$SITE"/ondelle.data.js "$SITE"/loader.js \
  "$SITE"/index.html "$SITE"/style.css "$SITE"/music/*.ogg
echo "site: $SITE"
