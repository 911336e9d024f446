#!/usr/bin/env bash
# Fails when a backend is reached from outside the engine folder that owns it:
# OpenGL only in engine/render/gl, SDL only in engine/platform, the audio device and the font
# rasteriser, no backend header in game/. (The build enforces the include side too: see the
# LayerProbe test.) bench/bare/ is exempt: a bare SDL + GL program, the floor of the start-up bench.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
src() { git ls-files -- '*.h' '*.cpp' | grep -E "^($1)/"; }

gl=$(src 'engine|game|tests|bench|tools|fuzz' | grep -vE '^(engine/render/gl/|bench/bare/)' |
  xargs grep -nE '\bgl[A-Z][A-Za-z0-9]*\(' 2>/dev/null)
[ -n "$gl" ] && { echo "OpenGL called outside engine/render/gl:"; echo "$gl"; status=1; }

sdl=$(src 'engine|game|tests|bench|tools|fuzz' |
  grep -vE '^(engine/platform/|engine/audio/AudioDevice|engine/ui/(Text|Font)\.cpp|tests/engine/platform/|bench/bare/)' |
  xargs grep -nE '\b(SDL|TTF)_[A-Za-z0-9_]+\(' 2>/dev/null)
[ -n "$sdl" ] && { echo "SDL called outside engine/platform, the audio device and the font rasteriser:"; echo "$sdl"; status=1; }

inc=$(src 'game' | xargs grep -nE '#include *<(SDL|GL/|GLES|EGL/|sqlite3|curl/|imgui|backends/)' 2>/dev/null)
[ -n "$inc" ] && { echo "backend header included in game/:"; echo "$inc"; status=1; }

[ $status = 0 ] && echo "layers: clean"
exit $status
