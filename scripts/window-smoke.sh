#!/usr/bin/env bash
# A real window under Xvfb: it opens fitted to a small laptop's screen, a scripted tap on the
# water earns a heart (read from save.db), F11 makes it fullscreen and back, and Ctrl+Q quits with
# status 0. Usage: scripts/window-smoke.sh path/to/ondelle   (needs xvfb, xdotool, x11-utils, sqlite3;
# openbox, when installed, is started so that fullscreen is checked on the screen too)
set -euo pipefail

game=${1:?usage: $0 path/to/ondelle}
game=$(realpath "$game")
for tool in Xvfb xdotool xwininfo sqlite3; do
    command -v "$tool" >/dev/null || { echo "window-smoke: $tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
wm_pid=""
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "window-smoke: FAIL: $*" >&2
    [[ -f $work/data/ondelle.log ]] && tail -n 20 "$work/data/ondelle.log" >&2
    exit 1
}

# 1366x768 less nothing: no panels, so the usable area is the screen.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER GDK_SCALE
export SDL_AUDIODRIVER=dummy
# A sanitizer build: the session bus library SDL uses for the screen saver keeps a buffer it
# never frees; that is its leak, not the game's.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Fullscreen is the window manager's to grant: with one installed the screen is checked too,
# without one only that the game asked for it.
for wm in openbox; do
    if command -v "$wm" >/dev/null; then
        "$wm" >/dev/null 2>&1 &
        wm_pid=$!
        sleep 0.5
        break
    fi
done

# Esc takes the day's first dialog away, then a tap lands on the water.
printf '30 key Escape\n90 tap 200 420\n' >"$work/taps.txt"
"$game" --data-dir "$work/data" --input "$work/taps.txt" >"$work/stdout" 2>"$work/stderr" &
game_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Ondelle$' | head -n 1) || fail "no window appeared"
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
first=$(geometry)
# The largest 9:16 window below a 40 px title bar allowance on 768 lines: 409x728.
[[ $first == 409x728 ]] || fail "the first window is $first, not 409x728"
# Where the window itself is (a window manager's frame adds its title bar above it).
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
((x >= 0 && y >= 0 && x + 409 <= 1366 && y + 728 <= 768)) || fail "the window is not fully on screen (at $x,$y)"

hearts() { sqlite3 "$work/data/save.db" "select value from records where key='SatietyPoint'" 2>/dev/null || true; }
for _ in $(seq 100); do [[ $(hearts) -ge 1 ]] 2>/dev/null && break; sleep 0.1; done
[[ $(hearts) -ge 1 ]] 2>/dev/null || fail "the tap earned no heart (hearts: '$(hearts)')"

logged() { grep -c "$1" "$work/data/ondelle.log" || true; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F11
for _ in $(seq 50); do [[ $(logged 'window: fullscreen') -ge 1 ]] && break; sleep 0.1; done
[[ $(logged 'window: fullscreen') -ge 1 ]] || fail "F11 did not ask for fullscreen"
if [[ -n $wm_pid ]]; then
    for _ in $(seq 50); do [[ $(geometry) == 1366x768 ]] && break; sleep 0.1; done
    [[ $(geometry) == 1366x768 ]] || fail "F11 did not make the window fullscreen ($(geometry))"
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "no _NET_WM_STATE_FULLSCREEN"
fi
xdotool key --window "$window" F11
for _ in $(seq 50); do [[ $(logged 'window: back to a window') -ge 1 ]] && break; sleep 0.1; done
[[ $(logged 'window: back to a window') -ge 1 ]] || fail "F11 again did not ask for the window back"
if [[ -n $wm_pid ]]; then
    for _ in $(seq 50); do [[ $(geometry) == "$first" ]] && break; sleep 0.1; done
    [[ $(geometry) == "$first" ]] || fail "F11 again did not bring the window back ($(geometry))"
fi

# Through the X test extension, as a player's keyboard: the whole chord within a few milliseconds.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Ctrl+Q did not quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the game exited with status $status: $(cat "$work/stderr")"
grep -q "quit with Ctrl+Q" "$work/data/ondelle.log" || fail "the log does not say how the game quit"
checked=$([[ -n $wm_pid ]] && echo "on screen" || echo "asked for; no window manager to check the screen")
echo "window-smoke: ok (window $first at $x,$y, hearts $(hearts), fullscreen and back $checked, Ctrl+Q exit 0)"
