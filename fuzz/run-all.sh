#!/usr/bin/env bash
# Builds the fuzz targets with Clang in build/fuzz, replays the inputs kept in
# fuzz/regressions/<target> (each once found a fault), then runs each target for SECONDS
# (default 20) on its seeds in fuzz/corpus/<target>, as many targets at once as there are cores
# (ONDELLE_FUZZ_JOBS). New inputs go to build/fuzz/corpus/<target>, crashes to
# build/fuzz/artifacts/<target>/. Exits 1 if any target found a fault.
#   usage: fuzz/run-all.sh [SECONDS]
set -eu
seconds=${1:-20}
case $seconds in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
# ONDELLE_FUZZ_BUILD names a build already configured with -DONDELLE_FUZZ=ON (the clang preset
# is), so that CI compiles the tree once for the Clang tests and the fuzzers.
build=${ONDELLE_FUZZ_BUILD:-$root/build/fuzz}

if [ -z "${ONDELLE_FUZZ_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DONDELLE_FUZZ=ON >/dev/null
fi
targets="shop_catalogue input_script wav_file save_file house_ad_reply"
cmake --build "$build" -j "$(nproc)" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz_one TARGET: its kept regressions, then SECONDS of fuzzing; what it prints goes to
# $build/fuzz_TARGET.out, and $build/fuzz_TARGET.failed names what failed.
fuzz_one() {
  t=$1
  rm -f "$build/fuzz_$t.failed"
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  # Inputs that once found a fault are replayed first, each on its own.
  if [ -d "$root/fuzz/regressions/$t" ] && [ -n "$(ls -A "$root/fuzz/regressions/$t")" ]; then
    echo "== fuzz_$t: replaying fuzz/regressions/$t"
    if ! "$build/fuzz/fuzz_$t" "$root/fuzz/regressions/$t"/* >"$build/fuzz_$t.regressions.log" 2>&1; then
      echo "$t(regression)" >>"$build/fuzz_$t.failed"
      echo "fuzz_$t FAILED on a kept regression input; the report is in $build/fuzz_$t.regressions.log"
      grep -E '^Running:|accepted|ERROR|SUMMARY' "$build/fuzz_$t.regressions.log" | head -n 10
    fi
  fi
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
      >"$build/fuzz_$t.log" 2>&1; then
    echo "$t" >>"$build/fuzz_$t.failed"
    echo "fuzz_$t FAILED; the input is in $build/artifacts/$t/, the report in $build/fuzz_$t.log"
    tail -n 30 "$build/fuzz_$t.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz_$t.log" || true
  fi
}

# Each fuzzer runs on one core: as many at once as there are cores, each still for SECONDS.
# Their output is printed whole, in the order of the list, once all have ended.
parallel=${ONDELLE_FUZZ_JOBS:-$(nproc)}
running=0
for t in $targets; do
  fuzz_one "$t" >"$build/fuzz_$t.out" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=""
for t in $targets; do
  cat "$build/fuzz_$t.out"
  if [ -f "$build/fuzz_$t.failed" ]; then failed="$failed $(tr '\n' ' ' <"$build/fuzz_$t.failed")"; fi
done
if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed"
  exit 1
fi
echo "fuzzing: no faults in $targets"
