#!/usr/bin/env bash
# Kills the real game at every write boundary of its save files (just before and just after each
# write, pwrite, ftruncate, fsync and fdatasync, through the preloaded tools/crash-at-write shim)
# while it performs one player action, restarts it, and checks what the next start finds:
#
#   - the save file passes SQLite's integrity check and the game starts on it (exit 0, nothing
#     reset: the records it reads are those the killed run left);
#   - money and goods agree: the records that an action touches are exactly those of before the
#     action or exactly those of after it (no debit without its item, no grant without its
#     record), and no species shows more jellyfish than it owns;
#   - nothing acknowledged is lost: once a kill at some boundary finds the action done, a kill at
#     any later boundary finds it done too.
#
# usage: scripts/crash-at-every-write.sh [--jobs N] [ACTION...]
#   ACTION: jellyfish track background pack-hearts pack-diamonds daily-bonus treasure-box video-bonus
#           (all by default). Uses build/release (configured and built here when missing).
# Prints one line of figures per action and a total; exits 1 when any state is inconsistent.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"
JOBS=6
ACTIONS=()
while (($#)); do
  case "$1" in
    --jobs) JOBS="$2"; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) ACTIONS+=("$1"); shift ;;
  esac
done
((${#ACTIONS[@]})) || ACTIONS=(jellyfish track background pack-hearts pack-diamonds daily-bonus treasure-box video-bonus)

command -v sqlite3 >/dev/null || { echo "crash-at-every-write: sqlite3 is needed" >&2; exit 2; }
if [[ ! -f "$BUILD/build.ninja" ]]; then
  cmake --preset release -S "$ROOT" >/dev/null
fi
cmake --build "$BUILD" --target ondelle crash_at_write >/dev/null
GAME="$BUILD/ondelle"
SHIM="$BUILD/libcrash_at_write.so"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/crash-at-every-write.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Assets as the game has them, with one diamond pack priced in diamonds (the shipped catalogue
# sells both packs for hearts), so that purchase is exercised too.
ASSETS="$WORK/assets"
mkdir -p "$ASSETS/data"
for entry in "$BUILD/assets"/* "$ROOT/assets"/*; do
  name="$(basename "$entry")"
  [[ "$name" == data || -e "$ASSETS/$name" ]] || ln -s "$entry" "$ASSETS/$name"
done
for entry in "$ROOT/assets/data"/*; do
  [[ "$(basename "$entry")" == shop.json ]] || ln -s "$entry" "$ASSETS/data/"
done
sed -E '/"productId": 14,/{s/"price": [0-9]+/"price": 120/; s/"currencyType": 1/"currencyType": 0/}' \
  "$ROOT/assets/data/shop.json" >"$ASSETS/data/shop.json"
export ONDELLE_ASSET_DIR="$ASSETS"

NOW=2026-05-01T10:05:00
run_game() {  # DIR SCRIPT FRAMES DT [env...]
  local dir="$1" script="$2" frames="$3" dt="$4"
  shift 4
  env "$@" "$GAME" --headless --frames "$frames" --fixed-dt "$dt" --data-dir "$dir" --input "$script" \
    --now "$NOW" --ads instant --lang en >"$dir/run.out" 2>&1
}

# The seed: a game started this morning whose bonus was collected, with money and hearts to spare.
SEED="$WORK/seed"
mkdir -p "$SEED"
echo "10 click CollectButton" >"$WORK/collect.txt"
run_game "$SEED" "$WORK/collect.txt" 20 0.05 || { echo "crash-at-every-write: the seed run failed" >&2; exit 2; }
sqlite3 "$SEED/save.db" "UPDATE records SET value = 1000 WHERE key = 'Money';
                          UPDATE records SET value = 5000 WHERE key = 'SatietyPoint';"
rm -f "$SEED/ondelle.lock" "$SEED/ondelle.log" "$SEED/run.out"

# Each action: its seed change (SQL), its input script, frames and frame length.
STORE=$'10 click MenuButton\n20 click ShopButton'
action_setup() {
  SEED_SQL="" FRAMES=60 DT=0.05
  case "$1" in
    jellyfish) SCRIPT="$STORE"$'\n30 tap 428 375' ;;                       # Spotted Jelly, 300 diamonds
    track) SCRIPT="$STORE"$'\n30 tap 428 809' ;;                           # Moonlit Reef, 200 diamonds
    background) SCRIPT="$STORE"$'\n30 scroll -30\n40 tap 428 223' ;;        # Twilight Depths, 250 diamonds
    pack-hearts) SCRIPT="$STORE"$'\n30 scroll -30\n40 tap 428 677' ;;       # 50 diamonds for 1000 hearts
    pack-diamonds) SCRIPT="$STORE"$'\n30 scroll -30\n40 tap 428 815' ;;     # 200 diamonds for 120
    daily-bonus)
      SEED_SQL="UPDATE records SET value = 20260430 WHERE key = 'DailyBonusResettedDateTime';"
      SCRIPT=$'10 click CollectButton' ;;
    treasure-box)
      # The box comes after a minute; with the day's video bonuses used up the box's video pays the
      # box alone.
      SEED_SQL="UPDATE records SET value = 5 WHERE key = 'WatchPointAddedVideoTimes';"
      SCRIPT=$'70 click TreasureBox\n75 click WatchMovieButton' FRAMES=85 DT=1 ;;
    video-bonus) SCRIPT=$'10 click MenuButton\n20 click PointButton\n30 click MovieButton\n40 click YesButton' ;;
    *) echo "crash-at-every-write: unknown action $1" >&2; exit 2 ;;
  esac
}

# The records an action can touch, as text; two saves agree on money and goods when these agree.
project() {
  sqlite3 "$1" "SELECT key || '=' || quote(value) FROM records WHERE key IN ('Money', 'SatietyPoint', 'ItemList',
      'DailyBonusResettedDateTime', 'WatchPointAddedVideoTimes', 'CurrentBGM', 'CurrentBackground',
      'CurrentCreatureType') OR key GLOB 'NumberOfJellyFish*' OR key GLOB 'DisplayNumberOfJellyFish*'
      OR key GLOB 'JellyfishAge*' ORDER BY key" 2>/dev/null | tr '\n' ' '
}
shown_above_owned() {
  sqlite3 "$1" "SELECT count(*) FROM records s LEFT JOIN records o
      ON o.key = 'NumberOfJellyFish' || substr(s.key, length('DisplayNumberOfJellyFish') + 1)
      WHERE s.key GLOB 'DisplayNumberOfJellyFish*' AND s.value > coalesce(o.value, 0)" 2>/dev/null || echo 1
}

# One kill: copies the action's seed, kills at boundary AT (before or after), checks the file and
# restarts on it. Prints "AT WHEN STATE" with STATE before, after or a reason it is inconsistent.
kill_once() {
  local at="$1" when="$2" dir="$WORK/$ACTION-$1-$2"
  rm -rf "$dir" && cp -r "$ACTION_SEED" "$dir"
  local rc=0
  run_game "$dir" "$WORK/$ACTION.txt" "$FRAMES" "$DT" LD_PRELOAD="$SHIM" ONDELLE_CRASH_AT="$at" \
    ONDELLE_CRASH_WHEN="$when" || rc=$?
  local state
  if ((rc != 137)); then
    state="not-killed(rc=$rc)"
  elif [[ "$(sqlite3 "$dir/save.db" 'PRAGMA integrity_check' 2>&1)" != ok ]]; then
    state="corrupt"
  elif (($(shown_above_owned "$dir/save.db") > 0)); then
    state="shown-above-owned"
  else
    local found
    found="$(project "$dir/save.db")"
    if [[ "$found" == "$BEFORE" ]]; then state=before
    elif [[ "$found" == "$AFTER" ]]; then state=after
    else state="half-done"
    fi
    # The next start opens the file and keeps what it held.
    rm -f "$dir/ondelle.lock"
    echo "" >"$dir/none.txt"
    if ! run_game "$dir" "$dir/none.txt" 5 0.05; then
      state="restart-failed"
    elif [[ "$(project "$dir/save.db")" != "$found" ]]; then
      state="reset-on-restart"
    fi
  fi
  # The game's output of a kill point that went wrong is kept for a look.
  [[ "$state" == before || "$state" == after ]] || cp "$dir/run.out" "$LOGS/$ACTION-$at-$when.out" || true
  echo "$at $when $state"
  rm -rf "$dir"
}
export -f kill_once run_game project shown_above_owned
LOGS="$BUILD/crash-at-every-write"
rm -rf "$LOGS" && mkdir -p "$LOGS"
export GAME SHIM WORK NOW LOGS

TOTAL_POINTS=0 TOTAL_BAD=0 TOTAL_LOST=0
for ACTION in "${ACTIONS[@]}"; do
  action_setup "$ACTION"
  ACTION_SEED="$WORK/seed-$ACTION"
  rm -rf "$ACTION_SEED" && cp -r "$SEED" "$ACTION_SEED"
  [[ -z "$SEED_SQL" ]] || sqlite3 "$ACTION_SEED/save.db" "$SEED_SQL"
  printf '%s\n' "$SCRIPT" >"$WORK/$ACTION.txt"
  BEFORE="$(project "$ACTION_SEED/save.db")"

  # A run without a kill counts the boundaries and gives the records of after the action.
  DRY="$WORK/dry-$ACTION"
  rm -rf "$DRY" && cp -r "$ACTION_SEED" "$DRY"
  run_game "$DRY" "$WORK/$ACTION.txt" "$FRAMES" "$DT" LD_PRELOAD="$SHIM" ONDELLE_CRASH_COUNT="$WORK/count-$ACTION"
  COUNT="$(cat "$WORK/count-$ACTION")"
  AFTER="$(project "$DRY/save.db")"
  if [[ "$AFTER" == "$BEFORE" ]]; then
    echo "crash-at-every-write: $ACTION: the action changed nothing (see its input script)" >&2
    exit 2
  fi
  export ACTION ACTION_SEED FRAMES DT BEFORE AFTER

  RESULTS="$WORK/results-$ACTION"
  for ((i = 0; i < COUNT; i++)); do printf '%d before\n%d after\n' "$i" "$i"; done |
    xargs -P "$JOBS" -L 1 bash -c 'kill_once "$0" "$1"' >"$RESULTS" 2>>"$WORK/killed.err"
  sort -n -k1,1 -k2,2r "$RESULTS" -o "$RESULTS"  # before i, after i, before i+1, ...

  points=$(wc -l <"$RESULTS")
  befores=$(grep -c ' before$' "$RESULTS" || true)
  afters=$(grep -c ' after$' "$RESULTS" || true)
  bad=$((points - befores - afters))
  # Lost acknowledged writes: a kill that finds the action undone after an earlier one found it done.
  lost=$(awk '$3 == "after" { done = 1 } $3 == "before" && done { lost++ } END { print lost + 0 }' "$RESULTS")
  printf '%-14s %3d boundaries, %3d kill points: %3d before, %3d after, %d inconsistent, %d lost acknowledged\n' \
    "$ACTION" "$COUNT" "$points" "$befores" "$afters" "$bad" "$lost"
  grep -v ' before$\| after$' "$RESULTS" | sed 's/^/    killed at /' || true
  TOTAL_POINTS=$((TOTAL_POINTS + points)) TOTAL_BAD=$((TOTAL_BAD + bad)) TOTAL_LOST=$((TOTAL_LOST + lost))
done
printf 'total: %d kill points, %d inconsistent states, %d lost acknowledged writes\n' \
  "$TOTAL_POINTS" "$TOTAL_BAD" "$TOTAL_LOST"
((TOTAL_BAD == 0 && TOTAL_LOST == 0))
