#!/usr/bin/env bash
# Screenshots of every level in the window under a virtual display, into the folder given
# (default build/screenshots): LevelN-start.png as the level opens (level 1 from a fresh data
# folder, with the guide) and LevelN-full.png after bot play on a save with every area bought,
# eight guards and some upgrades (tools/dev/make_save.py writes it from the built-in record).
# CARPARK=path/to/carpark uses that build instead of building build/release.
# FULL_SECONDS (default 25) is how long the bot plays before the full-play shot.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/screenshots}
full_seconds=${FULL_SECONDS:-25}
for tool in xvfb-run python3; do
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
levels=$(python3 -c 'import json; print(len(json.load(open("assets/data/GameData.json"))["levelData"]))')

# shot NAME DATA_DIR ARGS...: one window run, its last frame into $out/NAME.png.
shot() {
    local name=$1 data=$2
    shift 2
    xvfb-run -a -s '-screen 0 1280x1024x24' "$CARPARK" --data-dir "$data" --seed 1 \
        --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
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
    # The guide's hand takes a second to reach its area.
    shot "Level$level-start" "$start" --seconds 1.5
    full="$work/Level$level-full"
    python3 tools/dev/make_save.py "$level" full "$full"
    shot "Level$level-full" "$full" --autoplay --seconds "$full_seconds"
done
