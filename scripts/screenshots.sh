#!/usr/bin/env bash
# scripts/screenshots.sh OUTDIR
#
# Screenshots of the game as a player sees it, at 540x960 (a phone) and 1280x720 (a laptop), and
# a contact sheet of each size with the clipped-pixel shares of every picture:
#   first-run         a first start, the day's bonus collected
#   sS-bB             ten grown jellyfish (60 days old) of species S on background B, 3 x 4 of them
#   tap               the same tank a few frames after a tap on the water
#   treasure-box      the treasure box that appears after a minute
# and, of each species S, one grown jellyfish close up at 1920x1080 (from the front relaxed and
# mid-pulse, from above at a slant, from below) and an 8-frame motion strip (0.25 s apart, the
# same part of a 540x960 tank in each frame).
# Writes OUTDIR/<size>/*.png, OUTDIR/contact-sheet-<size>.jpg, OUTDIR/jellyfish/*.png,
# OUTDIR/jellyfish-S-close.jpg, OUTDIR/jellyfish-S-motion.jpg and OUTDIR/figures.txt.
#
# Every run is headless with a fixed time step and a fixed start time, so the pictures repeat to
# the byte. Save data are seeded by one short run (the first start's records) and then edited with
# sqlite3. Needs build/release/ondelle, build/release/contact-sheet and build/release/jellyfish-portrait
# (cmake --preset release && cmake --build --preset release --target ondelle contact-sheet
# jellyfish-portrait); ONDELLE_BUILD=DIR picks another build.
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
portrait="$build/jellyfish-portrait"
for tool in "$game" "$sheet" "$portrait"; do
    [[ -x "$tool" ]] || { echo "$0: $tool is missing (build it first)" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "$0: sqlite3 is missing" >&2; exit 1; }

out="$1"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export TZ=UTC SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
now="2026-12-24T10:00:00"
today=20261224
born="$(date -d '2026-12-24 10:00:00 60 days ago' '+%Y/%m/%d %H:%M:%S')"
born_unix="$(date -d '2026-12-24 10:00:00 60 days ago' '+%s')"
species_products=(1 8 9)          # species 1..3 are these catalogue products
background_products=(6 10 11 12)  # backgrounds 1..4 are these catalogue products
sizes=(540x960 1280x720)
max_jobs=3

# run DATA_DIR SIZE FRAMES SHOT [SCRIPT_LINES]: one headless run; its log stays in DATA_DIR.
run() {
    local dir="$1" size="$2" frames="$3" shot="$4" script="${5:-}"
    local args=(--headless --window "$size" --frames "$frames" --fixed-dt 0.02 --now "$now" --ads instant
        --data-dir "$dir")
    if [[ -n "$script" ]]; then
        printf '%s\n' "$script" >"$dir.input"
        args+=(--input "$dir.input")
    fi
    [[ -n "$shot" ]] && args+=(--screenshot "$shot")
    if ! "$game" "${args[@]}" >"$dir.out" 2>&1; then
        echo "$0: the run for ${shot:-$dir} failed:" >&2
        cat "$dir.out" >&2
        return 1
    fi
}

# Waits while max_jobs runs are going.
throttle() {
    while (($(jobs -rp | wc -l) >= max_jobs)); do wait -n || exit 1; done
}

# seed DIR SPECIES BACKGROUND: a save of ten 60-day-old jellyfish of that species on that
# background, the day already begun (so no daily bonus dialog covers the tank).
seed() {
    local dir="$1" species="$2" background="$3"
    local product="${species_products[$((species - 1))]}"
    local bg_product="${background_products[$((background - 1))]}"
    # The first start owns the default music (5) and background (6); a background is owned once bought.
    local items="[5,6]"
    [[ "$bg_product" != 6 ]] && items="[5,6,$bg_product]"
    mkdir -p "$dir"
    run "$dir" 540x960 5 ""
    {
        echo "BEGIN;"
        echo "INSERT OR REPLACE INTO records VALUES('NumberOfJellyFish$product','int',10);"
        echo "INSERT OR REPLACE INTO records VALUES('DisplayNumberOfJellyFish$product','int',10);"
        echo "INSERT OR REPLACE INTO records VALUES('CurrentCreatureType','int',$species);"
        echo "INSERT OR REPLACE INTO records VALUES('CurrentBackground','int',$background);"
        echo "INSERT OR REPLACE INTO records VALUES('ItemList','int_list','$items');"
        for id in $(seq 1 10); do
            echo "INSERT OR REPLACE INTO records VALUES('JellyfishAge$id','string','$born');"
        done
        echo "INSERT OR REPLACE INTO records VALUES('GameStartTime','int',$born_unix);"
        echo "INSERT OR REPLACE INTO records VALUES('DailyBonusResettedDateTime','int',$today);"
        echo "COMMIT;"
    } | sqlite3 "$dir/save.db"
}

echo "seeding the save data..."
for species in 1 2 3; do
    for background in 1 2 3 4; do
        throttle
        seed "$work/seed-s$species-b$background" "$species" "$background" &
    done
done
wait

# A tap on the water below the tank's centre, in window pixels (origin top left).
declare -A tap_at=([540x960]="270 620" [1280x720]="640 470")

for size in "${sizes[@]}"; do
    mkdir -p "$out/$size"
    # The treasure box comes one minute after the start: the longest runs, started first.
    cp -r "$work/seed-s1-b1" "$work/$size-box"
    throttle
    run "$work/$size-box" "$size" 3100 "$out/$size/treasure-box.png" &

    mkdir -p "$work/$size-first"
    throttle
    run "$work/$size-first" "$size" 150 "$out/$size/first-run.png" "40 click CollectButton" &

    for species in 1 2 3; do
        for background in 1 2 3 4; do
            cp -r "$work/seed-s$species-b$background" "$work/$size-s$species-b$background"
            throttle
            run "$work/$size-s$species-b$background" "$size" 150 "$out/$size/s$species-b$background.png" &
        done
    done

    cp -r "$work/seed-s1-b1" "$work/$size-tap"
    throttle
    run "$work/$size-tap" "$size" 108 "$out/$size/tap.png" "100 tap ${tap_at[$size]}" &
done
mkdir -p "$out/jellyfish"
for species in 1 2 3; do
    for mode in close motion; do
        throttle
        "$portrait" "$mode" "$species" "$out/jellyfish/s$species-$mode" &
    done
done
echo "running the game..."
while (($(jobs -rp | wc -l) > 0)); do wait -n || exit 1; done

{
    echo "Screenshots made by scripts/screenshots.sh at $now (fixed time step 0.02 s)."
    echo "Clipped: pixels with any channel at 255. Near white: pixels with every channel >= 250."
    echo "sS-bB: ten grown jellyfish of species S (1 moon, 2 spotted, 3 crystal jelly) on background B"
    echo "(1 Blue Lagoon, 2 Twilight Depths, 3 Sunlit Shallows, 4 Starry Abyss)."
    for size in "${sizes[@]}"; do
        names=(first-run)
        for species in 1 2 3; do
            for background in 1 2 3 4; do names+=("s$species-b$background"); done
        done
        names+=(tap treasure-box)
        files=()
        for name in "${names[@]}"; do files+=("$size/$name.png"); done
        columns=8
        [[ "$size" == 1280x720 ]] && columns=5
        echo
        echo "== $size (tile numbers in contact-sheet-$size.jpg)"
        (cd "$out" && "$sheet" --width 2000 --columns "$columns" "contact-sheet-$size.jpg" "${files[@]}")
    done
    for species in 1 2 3; do
        echo
        echo "== species $species close up and in motion"
        (cd "$out" && "$sheet" --width 1600 --columns 2 "jellyfish-$species-close.jpg" jellyfish/s$species-close-*.png)
        (cd "$out" && "$sheet" --width 1600 --columns 8 "jellyfish-$species-motion.jpg" jellyfish/s$species-motion-*.png)
    done
} >"$out/figures.txt"
cat "$out/figures.txt"
