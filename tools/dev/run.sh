#!/usr/bin/env bash
# Builds the game and runs it. Extra arguments go to carpark (see README). Without them: the game
# in a window where there is a display; elsewhere the bot plays a minute headless from a fresh data
# folder (the player's own save is left alone) and a summary says what it played.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARPARK_TESTS=OFF >/dev/null
cmake --build build/release --target carpark
if (($#)); then
    exec build/release/app/carpark "$@"
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    exec build/release/app/carpark  # where the window cannot open, carpark says so and runs headless
fi
data_dir=$(mktemp -d)
trap 'rm -rf "$data_dir"' EXIT
echo "No display here: the bot plays a minute of level 1 headless."
build/release/app/carpark --headless --autoplay --seconds 60 --summary --data-dir "$data_dir"
cat <<'TEXT'

To watch it play:
  in a window, on a machine with a display:  tools/dev/run.sh --autoplay
  here, in a virtual display (with a screenshot):
      xvfb-run -a -s "-screen 0 1280x1024x24" tools/dev/run.sh --autoplay --seconds 60 --screenshot build/autoplay.png
  in a browser:  tools/dev/web.sh, then open http://127.0.0.1:8080/ (add ?verbose for the debug lines)
To play yourself, run tools/dev/run.sh where there is a display.
TEXT
