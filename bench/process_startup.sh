#!/usr/bin/env bash
# Start to the first shown frame of the game scene, as whole processes, beside the bare SDL + GL
# program's first frame in the same run:
#   bench/process_startup.sh [BUILD_DIR] [RUNS]      (default build/release, 5 runs)
# cold: a fresh data folder and an empty shader cache (a fresh XDG_CACHE_HOME); warm: the same
# folder and cache again. The game's time is its own log line "first game frame shown N ms after
# start (C ms of CPU)"; the bare program prints its own. Medians, and the ratios of the medians to
# the bare one. On a busy machine the wall times swing with the neighbours: the CPU the game's
# process used (all its threads) is the steadier figure to compare two builds by.
set -euo pipefail
build="${1:-build/release}"
runs="${2:-5}"
for program in "$build/ondelle" "$build/bare_gl_first_frame"; do
  [ -x "$program" ] || { echo "process_startup: $program is missing (build ondelle and bare_gl_first_frame)" >&2; exit 2; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

game_ms() {  # prints "WALL CPU"
  XDG_CACHE_HOME="$work/cache" "$build/ondelle" --headless --frames 40 --fixed-dt 0.05 --data-dir "$work/data" \
    --verbose 2>&1 | sed -nE 's/.*first game frame shown ([0-9]+) ms after start \(([0-9]+) ms of CPU\).*/\1 \2/p'
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

cold="" warm="" coldCpu="" warmCpu="" bare=""
for _ in $(seq "$runs"); do
  rm -rf "$work/data" "$work/cache"
  mkdir -p "$work/cache"
  read -r wall cpu <<<"$(game_ms)"
  cold+="$wall " coldCpu+="$cpu "
  read -r wall cpu <<<"$(game_ms)"
  warm+="$wall " warmCpu+="$cpu "
  bare+="$(XDG_CACHE_HOME="$work/cache" "$build/bare_gl_first_frame" --headless | sed -nE 's/bare first frame: ([0-9.]+) ms/\1/p') "
done
c="$(echo "$cold" | median)" w="$(echo "$warm" | median)" b="$(echo "$bare" | median)"
echo "cold ms: $cold(median $c)"
echo "warm ms: $warm(median $w)"
echo "bare ms: $bare(median $b)"
echo "CPU ms, cold: $coldCpu(median $(echo "$coldCpu" | median)); warm: $warmCpu(median $(echo "$warmCpu" | median))"
awk -v c="$c" -v w="$w" -v b="$b" 'BEGIN { printf "cold/bare %.1fx, warm/bare %.1fx (budget: cold under 250 ms, warm under 3x)\n", c / b, w / b }'
