#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with. Sourced by ./run and ./test.
# As root it installs what is missing; otherwise it prints the one apt-get line to run.

# What building and playing the game needs.
ONDELLE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-mplus fonts-material-design-icons-iconfont
  libgl-dev libegl-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libstb-dev libimgui-dev libvorbis-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev
)
# What the tests, the Clang and sanitizer builds, the fuzzers and the benchmarks add; the local
# house-advert server (cpp-httplib); and CI's checks of the installed game and its package.
ONDELLE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-dev ccache lld
  libcpp-httplib-dev
  xvfb xauth xdotool x11-utils desktop-file-utils appstream lintian
  strace
)
# The browser build (installed only when asked: `scripts/deps.sh web`): the WebAssembly toolchain,
# the acorn parser its JavaScript optimiser loads, what rebuilds Debian's source packages (tclsh
# makes SQLite's single-file source), and the browser the web tests drive.
ONDELLE_WEB_PACKAGES=(
  emscripten node-acorn nodejs python3 dpkg-dev autoconf automake libtool tcl chromium
)
# npm installs playwright-core for the web tests. Debian's nodejs comes without it; a Node.js that
# brings its own npm conflicts with Debian's package.
command -v npm >/dev/null || ONDELLE_WEB_PACKAGES+=(npm)

ondelle_missing_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

# ondelle_install_deps [test|web]: the playing packages, and with "test" the test packages too;
# "web" installs only the browser-build packages.
ondelle_install_deps() {
  local wanted=("${ONDELLE_PACKAGES[@]}") missing
  [ "${1:-}" = test ] && wanted+=("${ONDELLE_TEST_PACKAGES[@]}")
  [ "${1:-}" = web ] && wanted=("${ONDELLE_WEB_PACKAGES[@]}")
  missing=$(ondelle_missing_packages "${wanted[@]}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null \
      || { echo "apt-get failed to install: $missing" >&2; return 1; }
  else
    echo "Missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}

# Run directly (`scripts/deps.sh [test|web]`) it installs that set and exits.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  ondelle_install_deps "${1:-}"
fi
