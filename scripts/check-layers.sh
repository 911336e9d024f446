#!/usr/bin/env bash
# Fails when a backend is reached from outside the engine folder that owns it:
# OpenGL only in engine/render/gl (its calls, its headers, the GL device by name, shader version
# lines; the backend's own tests in tests/engine/render/gl may name its device and version lines),
# SDL only in engine/platform, the audio device and the font rasteriser, no backend header in
# game/ (the build enforces the include side too: see the LayerProbe test). Also fails on a game
# folder that includes one above it, and on a lifecycle hook overridden in a public section (C++
# lets an override widen the base's protected access). bench/bare/ is exempt: a bare SDL + GL
# program, the floor of the start-up bench.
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

glinc=$(src 'engine|game|tests|bench|tools|fuzz' | grep -vE '^(engine/render/gl/|bench/bare/)' |
  xargs grep -nE '#include *[<"](GL/|GLES|EGL/|KHR/|epoxy/|SDL_opengl|engine/render/gl/Gl\.h)' 2>/dev/null)
[ -n "$glinc" ] && { echo "OpenGL header included outside engine/render/gl:"; echo "$glinc"; status=1; }

gldev=$(src 'engine|game|tests|bench|tools|fuzz' | grep -vE '^(engine|tests/engine)/render/gl/' | xargs grep -nw 'GlDevice' 2>/dev/null)
[ -n "$gldev" ] && { echo "GlDevice named outside engine/render/gl (use RenderDevice):"; echo "$gldev"; status=1; }

# Shader sources are written in the engine's dialect; the device adds the version line its context takes.
version=$(src 'engine|game|tests|bench|tools|fuzz' | grep -vE '^(engine|tests/engine)/render/gl/' |
  xargs grep -nE '(^[[:space:]]*|R"\(|")#version' 2>/dev/null)
[ -n "$version" ] && { echo "#version line in a shader source outside the device:"; echo "$version"; status=1; }

inc=$(src 'game' | xargs grep -nE '#include *<(SDL|GL/|GLES|EGL/|sqlite3|curl/|imgui|backends/)' 2>/dev/null)
[ -n "$inc" ] && { echo "backend header included in game/:"; echo "$inc"; status=1; }

# The game's folders from the bottom up; each may include only those below it. content is the
# composition root and may include them all.
game_layers=(util save framework domain presentation debug app content)
for ((i = 0; i < ${#game_layers[@]}; i++)); do
  above=$(IFS='|'; echo "${game_layers[*]:i+1}")
  [ -z "$above" ] && continue
  up=$(src "game/${game_layers[i]}" | xargs grep -HnE "#include *\"game/($above)/" 2>/dev/null)
  [ -n "$up" ] && { echo "game/${game_layers[i]} includes a layer above it:"; echo "$up"; status=1; }
done
up=$(src 'engine' | xargs grep -HnE '#include *"game/' 2>/dev/null)
[ -n "$up" ] && { echo "engine/ includes the game:"; echo "$up"; status=1; }

hooks=$(src 'engine|game|tests|bench|tools|fuzz' | xargs awk -f scripts/public-hooks.awk)
[ -n "$hooks" ] && { echo "lifecycle hook overridden in a public section (make it protected):"; echo "$hooks"; status=1; }

[ $status = 0 ] && echo "layers: clean"
exit $status
