#!/usr/bin/env bash
# Screenshots of every level in the window under a virtual display, into the folder given
# (default build/screenshots): LevelN-start-SHAPE.png as the level opens (level 1 from a fresh
# data folder, with the guide) and LevelN-full-SHAPE.png after bot play on a save with every area
# bought, eight guards and some upgrades (tools/dev/make_save.py writes it from the built-in
# record), for each screen shape below (the window is resized to it, in pixels at 1x).
# SHAPES="9x16 ..." takes only those.
# CARPARK=path/to/carpark uses that build instead of building build/release.
# FULL_SECONDS (default 25) is how long the bot plays before the full-play shot.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/screenshots}
full_seconds=${FULL_SECONDS:-25}
for tool in xvfb-run xdotool python3; do
    command -v "$tool" >/dev/null || { echo "screenshots.sh: needs $tool (tools/dev/install-deps.sh)" >&2; exit 1; }
done
if [[ -z ${CARPARK:-} ]]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARPARK_TESTS=OFF >/dev/null
    cmake --build build/release --target carpark >/dev/null
    CARPARK=build/release/app/carpark
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A SIZES=([9x16]=360x640 [9x19.5]=390x844 [9x20]=412x915 [9x21]=360x840 [tablet3x4]=768x1024
                  [landscape]=844x390)
shapes=${SHAPES:-9x16 9x19.5 9x20 9x21 tablet3x4 landscape}
levels=$(python3 -c 'import json; print(len(json.load(open("assets/data/GameData.json"))["levelData"]))')

# shot NAME DATA_DIR WxH ARGS...: one window run resized to WxH as soon as it opens, its last
# frame into $out/NAME.png. The data folder is copied, so every shape starts from the same save.
shot() {
    local name=$1 data=$2 size=$3
    shift 3
    rm -rf "$work/run" && cp -r "$data" "$work/run"
    xvfb-run -a -s '-screen 0 1600x1200x24' bash -c '
        "$@" & game=$!
        window=$(xdotool search --sync --name "Car Park" | head -n 1)
        xdotool windowsize "$window" '"${size%x*} ${size#*x}"'
        wait $game' _ "$CARPARK" --data-dir "$work/run" --seed 1 --screenshot "$out/$name.png" \
        "$@" >"$work/$name.log" 2>&1 ||
        { echo "screenshots.sh: $name failed:" >&2; cat "$work/$name.log" >&2; exit 1; }
    echo "$out/$name.png"
}

for ((level = 1; level <= levels; ++level)); do
    start="$work/Level$level-start"
    mkdir -p "$start"
    # Level 1 opens on a fresh folder, with the guide; later levels on a save at their start.
    if ((level > 1)); then
        python3 tools/dev/make_save.py "$level" start "$start"
    fi
    full="$work/Level$level-full"
    python3 tools/dev/make_save.py "$level" full "$full"
    for shape in $shapes; do
        # The guide's hand takes a second to reach its area.
        shot "Level$level-start-$shape" "$start" "${SIZES[$shape]}" --seconds 1.5
        shot "Level$level-full-$shape" "$full" "${SIZES[$shape]}" --autoplay --seconds "$full_seconds"
    done
done
