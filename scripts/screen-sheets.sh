#!/usr/bin/env bash
# scripts/screen-sheets.sh OUTDIR
#
# Screenshots of every screen a player opens by hand, in Japanese and English, at 540x960 (a
# phone) and 1280x720 (a laptop), and one contact sheet per size and language:
#   daily-bonus       a first start: the day's bonus dialog
#   tank              the bonus collected: the tank with its header
#   menu              the footer menu open
#   store             the store at the top of its list
#   store-scrolled    the store scrolled down
#   settings          the settings
#   video-bonus       the video bonus panel
#   video-question    its question before the advert
#   advert            the full-screen advert that follows
# (The share notice needs a desktop's share sheet, which a headless run has not: the layout test
# looks at it instead.)
# Writes OUTDIR/<lang>-<size>/*.png, OUTDIR/screens-<lang>-<size>.jpg and OUTDIR/screens-figures.txt.
#
# Every run is headless with a fixed time step and a fixed start time, so the pictures repeat.
# Needs build/release/ondelle and build/release/contact-sheet; ONDELLE_BUILD=DIR picks another build.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
# A relative ONDELLE_BUILD is taken from where the script was started, not from the work folder below.
build="$(realpath -m "${ONDELLE_BUILD:-$root/build/release}")"
game="$build/ondelle"
sheet="$build/contact-sheet"
for tool in "$game" "$sheet"; do
    [[ -x "$tool" ]] || { echo "$0: $tool is missing (build it first)" >&2; exit 1; }
done

out="$1"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
now="2026-12-24T10:00:00"
max_jobs="${ONDELLE_JOBS:-3}"

# The scripts: frame numbers at a fixed step of 0.02 s. Each screen starts from a first run whose
# bonus is collected at frame 40 (the dialog fades in first).
collect="40 click CollectButton"
menu="$collect
70 click MenuButton"
declare -A steps=(
    [daily-bonus]=""
    [tank]="$collect"
    [menu]="$menu"
    [store]="$menu
100 click ShopButton"
    [store-scrolled]="$menu
100 click ShopButton
130 move CENTRE
131 scroll -6"
    [settings]="$menu
100 click SettingButton"
    [video-bonus]="$menu
100 click PointButton"
    [video-question]="$menu
100 click PointButton
130 click MovieButton"
    [advert]="$menu
100 click PointButton
130 click MovieButton
160 click YesButton"
)
declare -A frames=([daily-bonus]=40)
declare -A centre=([540x960]="270 480" [1280x720]="640 360")  # window pixels, origin top left
names=(daily-bonus tank menu store store-scrolled settings video-bonus video-question advert)
sizes=(540x960 1280x720)
langs=(ja en)

# shot LANG SIZE NAME: one headless run from a fresh data folder.
shot() {
    local lang="$1" size="$2" name="$3"
    local dir="$work/$lang-$size-$name"
    mkdir -p "$dir"
    local n="${frames[$name]:-200}"
    local args=(--headless --window "$size" --lang "$lang" --frames "$n" --fixed-dt 0.02 --now "$now" --ads instant
        --data-dir "$dir/data" --screenshot "$out/$lang-$size/$name.png")
    if [[ -n "${steps[$name]}" ]]; then
        printf '%s\n' "${steps[$name]//CENTRE/${centre[$size]}}" >"$dir/input.txt"
        args+=(--input "$dir/input.txt")
    fi
    if ! "$game" "${args[@]}" >"$dir/out.txt" 2>&1; then
        echo "$0: the run for $lang $size $name failed:" >&2
        cat "$dir/out.txt" >&2
        return 1
    fi
}

throttle() {
    while (($(jobs -rp | wc -l) >= max_jobs)); do wait -n || exit 1; done
}

echo "running the game..."
for lang in "${langs[@]}"; do
    for size in "${sizes[@]}"; do
        mkdir -p "$out/$lang-$size"
        for name in "${names[@]}"; do
            throttle
            shot "$lang" "$size" "$name" &
        done
    done
done
while (($(jobs -rp | wc -l) > 0)); do wait -n || exit 1; done

{
    echo "Screens made by scripts/screen-sheets.sh at $now (fixed time step 0.02 s), tiles in this order:"
    echo "${names[*]}"
    for lang in "${langs[@]}"; do
        for size in "${sizes[@]}"; do
            files=()
            for name in "${names[@]}"; do files+=("$lang-$size/$name.png"); done
            columns=5
            echo
            echo "== $lang $size (screens-$lang-$size.jpg)"
            (cd "$out" && "$sheet" --width 2000 --columns "$columns" "screens-$lang-$size.jpg" "${files[@]}")
        done
    done
} >"$out/screens-figures.txt"
cat "$out/screens-figures.txt"
