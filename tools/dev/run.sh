#!/usr/bin/env bash
# Builds the game and runs it. Extra arguments go to carpark (see README).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCARPARK_TESTS=OFF >/dev/null
cmake --build build/release --target carpark
if (($#)); then
    exec build/release/app/carpark "$@"
fi
exec build/release/app/carpark --headless --seconds 30
