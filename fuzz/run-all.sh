#!/bin/sh
# Builds the fuzz targets with Clang in build/fuzz and runs each for SECONDS (default 20) on its
# seeds in fuzz/corpus/<target>. New inputs go to build/fuzz/corpus/<target>, crashes to
# build/fuzz/artifacts/<target>/. Exits 1 if any target found a fault.
#   usage: fuzz/run-all.sh [SECONDS]
set -eu
seconds=${1:-20}
case $seconds in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DONDELLE_FUZZ=ON >/dev/null
targets="shop_catalogue input_script wav_file save_file"
cmake --build "$build" -j 4 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=""
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
      >"$build/fuzz_$t.log" 2>&1; then
    failed="$failed $t"
    echo "fuzz_$t FAILED; the input is in $build/artifacts/$t/, the report in $build/fuzz_$t.log"
    tail -n 30 "$build/fuzz_$t.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz_$t.log" || true
  fi
done
if [ -n "$failed" ]; then
  echo "fuzzing found faults in:$failed"
  exit 1
fi
echo "fuzzing: no faults in $targets"
