#!/usr/bin/env bash
# What a tank left open costs: cores per wall second (utime + stime of the process and all its
# threads, from /proc/PID/stat) of the game in a real window under Xvfb with ten grown jellyfish,
# beside the bare clear-and-swap window (bare-swap) in the same run.
#   bench/idle_cpu.sh [BUILD_DIR...]      (default build/release)
# Each BUILD_DIR holds ondelle and bare-swap; several are measured in turn, in the same Xvfb, so
# two builds compare. bare-swap is taken from the last. Four figures per program:
#   in use     focused, the wheel turned over the window every fifth of a second
#   pointer    focused, the pointer moved over the window every fifth of a second (no button)
#   focused    focused, left alone (only watched)
#   unfocused  another window has the focus, left alone
# IDLE_SECONDS (default 10): how long each figure is read over, after a settling time.
# IDLE_SIZE (default 540x960): the window size. IDLE_ROUNDS (default 1): how often each build is
# measured (alternating, to see the spread). IDLE_CPU_SHOT=FILE.png keeps a picture of the last
# game window measured. IDLE_THREADS=1 adds, under each figure of the game, where its CPU went:
# cores per wall second by thread (the main thread, the rasteriser's threads together, each other
# thread by name). Needs Xvfb, xdotool and sqlite3.
set -euo pipefail

builds=("$@")
((${#builds[@]})) || builds=(build/release)
seconds=${IDLE_SECONDS:-10}
size=${IDLE_SIZE:-540x960}
rounds=${IDLE_ROUNDS:-1}
for b in "${builds[@]}"; do
    [[ -x $b/ondelle ]] || { echo "idle_cpu: no $b/ondelle" >&2; exit 2; }
done
first_game=$(realpath "${builds[0]}/ondelle")
bare=$(realpath "${builds[-1]}/bare-swap")
for tool in Xvfb xdotool sqlite3; do
    command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy TZ=UTC

# Ten 60-day-old moon jellyfish on the first background, the day's bonus already taken.
now="2026-12-24T10:00:00"
born="$(date -d '2026-12-24 10:00:00 60 days ago' '+%Y/%m/%d %H:%M:%S')"
born_unix="$(date -d '2026-12-24 10:00:00 60 days ago' '+%s')"
mkdir -p "$work/data"
SDL_VIDEODRIVER=offscreen "$first_game" --headless --frames 5 --fixed-dt 0.02 --now "$now" --data-dir "$work/data" \
    >"$work/seed.out" 2>&1 || { cat "$work/seed.out" >&2; exit 1; }
{
    echo "BEGIN;"
    echo "INSERT OR REPLACE INTO records VALUES('NumberOfJellyFish1','int',10);"
    echo "INSERT OR REPLACE INTO records VALUES('DisplayNumberOfJellyFish1','int',10);"
    echo "INSERT OR REPLACE INTO records VALUES('CurrentCreatureType','int',1);"
    for id in $(seq 1 10); do echo "INSERT OR REPLACE INTO records VALUES('JellyfishAge$id','string','$born');"; done
    echo "INSERT OR REPLACE INTO records VALUES('GameStartTime','int',$born_unix);"
    echo "INSERT OR REPLACE INTO records VALUES('DailyBonusResettedDateTime','int',20261224);"
    echo "COMMIT;"
} | sqlite3 "$work/data/save.db"

# Frames shown: a preloaded wrapper of SDL_GL_SwapWindow keeps the count in the file that
# SWAP_COUNT_FILE names, so each figure comes with the frame rate it was read at (on a loaded
# machine a program may fall short of its pace, and then its CPU figure says less).
cat >"$work/swapcount.c" <<'EOF_C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static long count;
    static int fd = -2;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    if (fd == -2) {
        const char* path = getenv("SWAP_COUNT_FILE");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    if (fd < 0) return;
    char text[32];
    int n = snprintf(text, sizeof text, "%20ld\n", ++count);
    if (pwrite(fd, text, (size_t)n, 0) < 0) fd = -1;
}
EOF_C
cc -shared -fPIC -O2 -o "$work/swapcount.so" "$work/swapcount.c" -ldl

ticks=$(getconf CLK_TCK)
# cpu_ticks PID: utime + stime of the whole process so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
swaps() { tr -d ' ' <"$work/swaps.$1" 2>/dev/null || echo 0; }
# thread_ticks PID: one line per thread, "NAME TICKS" (utime + stime); the main thread is "main",
# the rasteriser's threads are one "llvmpipe" (their names end in a number).
thread_ticks() {
    local pid=$1 task
    for task in /proc/"$pid"/task/*; do
        local tid=${task##*/} name stat
        name=$(cat "$task/comm" 2>/dev/null) || continue
        stat=$(cat "$task/stat" 2>/dev/null) || continue
        stat=${stat##*) }
        [[ $tid == "$pid" ]] && name=main
        [[ $name == llvmpipe-* ]] && name=llvmpipe
        awk -v n="${name// /_}" '{ print n, $12 + $13 }' <<<"$stat"
    done
}
# cores PID: over the next $seconds, CPU time per wall second, frames a second and CPU per frame.
cores() {
    local pid=$1 t0 c0 f0 t1 c1 f1
    [[ ${IDLE_THREADS:-0} == 1 ]] && thread_ticks "$pid" >"$work/threads.0"
    t0=$(date +%s.%N)
    c0=$(cpu_ticks "$pid")
    f0=$(swaps "$pid")
    sleep "$seconds"
    t1=$(date +%s.%N)
    c1=$(cpu_ticks "$pid")
    f1=$(swaps "$pid")
    if [[ ${IDLE_THREADS:-0} == 1 ]]; then
        thread_ticks "$pid" >"$work/threads.1"
        # Threads that ended within the interval are not counted; new ones count from zero.
        awk -v hz="$ticks" -v dt="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" '
            NR == FNR { before[$1] += $2; next }
            { after[$1] += $2 }
            END { for (n in after) if (after[n] - before[n] > 0) printf "%s %.3f\n", n, (after[n] - before[n]) / hz / dt }' \
            "$work/threads.0" "$work/threads.1" | sort -k2 -nr | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }' \
            >"$work/threads.last"
    fi
    awk -v c="$((c1 - c0))" -v f="$((f1 - f0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.2f at %2.0f fps (%.1f ms a frame)", c / hz / (t1 - t0), f / (t1 - t0), f ? c / hz / f * 1e3 : 0 }'
}
# start PROGRAM ARGS...: runs it with the frame counter; its PID is in $started.
start() {
    local n=$((${#pids[@]} + 1))
    SWAP_COUNT_FILE="$work/swaps.next.$n" LD_PRELOAD="$work/swapcount.so" "$@" >"$work/out.$n" 2>&1 &
    started=$!
    pids+=("$started")
    ln -sf "$work/swaps.next.$n" "$work/swaps.$started"
}

# A small window of its own takes the focus away (xdotool windowfocus on it).
"$bare" 64x64 100000 >/dev/null 2>&1 &
pids+=($!)
other=$(timeout 20 xdotool search --sync --onlyvisible --pid "$!" --name '^bare-swap$' | head -n 1)

# wander WINDOW WHAT: in the background until killed, every fifth of a second, the pointer moves
# over the window (WHAT=move) or it turns the wheel there (WHAT=wheel); the child's PID is in
# $wanderer.
wander() {
    local window=$1 what=$2
    (
        i=0
        while :; do
            xdotool mousemove --window "$window" $((100 + i % 50 * 4)) 300 2>/dev/null || true
            [[ $what == wheel ]] && { xdotool click 5 2>/dev/null || true; }
            i=$((i + 1))
            sleep 0.2
        done
    ) &
    wanderer=$!
}
# stop_wandering: ends the last wander.
stop_wandering() {
    kill "$wanderer"
    wait "$wanderer" 2>/dev/null || true
}

# measure NAME PID WINDOW_NAME: in use, pointer, focused and unfocused.
measure() {
    local name=$1 pid=$2 title=$3 window
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "$title" | head -n 1) || {
        echo "idle_cpu: no $name window" >&2
        exit 1
    }
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    local in_use pointer focused unfocused in_use_threads pointer_threads focused_threads
    # In use: the wheel turns over the tank (which moves nothing there).
    wander "$window" wheel
    sleep 2
    in_use=$(cores "$pid")
    in_use_threads=$(cat "$work/threads.last" 2>/dev/null || true)
    stop_wandering
    # The pointer only passes over the window, after the full rate of the wheel has run out. The
    # focus is given again before each figure that wants it (without a window manager it can stray).
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    wander "$window" move
    sleep 5
    pointer=$(cores "$pid")
    pointer_threads=$(cat "$work/threads.last" 2>/dev/null || true)
    stop_wandering
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    sleep 5 # the full rate holds a few seconds after the last input (and a focus given)
    focused=$(cores "$pid")
    focused_threads=$(cat "$work/threads.last" 2>/dev/null || true)
    xdotool windowfocus --sync "$other" 2>/dev/null || true
    sleep 5
    unfocused=$(cores "$pid")
    printf '%-30s %-9s cores per wall second  in use %s  pointer %s  focused %s  unfocused %s\n' "$name" "$size" \
        "$in_use" "$pointer" "$focused" "$unfocused"
    if [[ ${IDLE_THREADS:-0} == 1 && $name != bare-swap ]]; then
        printf '    by thread, in use:    %s\n    by thread, pointer:   %s\n' "$in_use_threads" "$pointer_threads"
        printf '    by thread, focused:   %s\n    by thread, unfocused: %s\n' "$focused_threads" \
            "$(cat "$work/threads.last")"
    fi
}

for round in $(seq "$rounds"); do
    start "$bare" "$size" 100000
    bare_pid=$started
    measure bare-swap "$bare_pid" '^bare-swap$'
    kill "$bare_pid"

    for b in "${builds[@]}"; do
        rm -rf "$work/run"
        cp -r "$work/data" "$work/run"
        start "$b/ondelle" --window "$size" --now "$now" --data-dir "$work/run"
        game_pid=$started
        sleep 4 # the loading screen and the tank's first frames
        measure "ondelle ($b)" "$game_pid" '^Ondelle$'
        if [[ -n ${IDLE_CPU_SHOT:-} ]]; then
            import -window "$(xdotool search --pid "$game_pid" --name '^Ondelle$' | head -n 1)" "$IDLE_CPU_SHOT"
        fi
        kill "$game_pid"
        wait "$game_pid" 2>/dev/null || true
    done
done
