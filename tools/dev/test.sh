#!/usr/bin/env bash
# Builds and runs every test: the suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the asset check, the web build with its size budget and its browser
# test, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}

echo "== build and test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARPARK_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300

echo "== asset check and a headless run"
python3 tools/content/make_content.py --check
build/test/app/carpark --check-assets
data_dir=$(mktemp -d)
build/test/app/carpark --headless --data-dir "$data_dir" --seconds 20 --seed 1 --dump "$data_dir/dump.json"
rm -rf "$data_dir"

echo "== web build and browser test"
if command -v em++ >/dev/null && command -v chromium >/dev/null && [[ -d tests/web/node_modules ]]; then
    export NODE_PATH=/usr/share/nodejs
    cmake --preset web >/dev/null
    timeout 900 cmake --build --preset web -j "$jobs"
    tools/web/sizes --check
    # Each browser test has its own time limit; this one bounds the whole run.
    (cd tests/web && timeout -k 10 600 node --test web.test.mjs)
else
    echo "skipped: needs emscripten, chromium and npm ci in tests/web (tools/dev/install-deps.sh)"
fi

echo "== sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARPARK_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

if [[ -d fuzz ]] && ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
    echo "== fuzz (${fuzz_seconds}s each)"
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCARPARK_FUZZ=ON -DCARPARK_TESTS=OFF >/dev/null
    cmake --build build/fuzz -j "$jobs"
    for src in fuzz/*_fuzz.cpp; do
        name=$(basename "$src" .cpp)
        corpus_seed="fuzz/corpus/${name%_fuzz}"
        work=$(mktemp -d)
        [[ -d $corpus_seed ]] && cp -r "$corpus_seed"/. "$work"/
        echo "-- $name"
        build/fuzz/fuzz/"$name" -max_total_time="$fuzz_seconds" -max_len=1048576 -print_final_stats=0 "$work" 2>&1 | tail -n 3
        rm -rf "$work"
    done
fi
echo "all checks passed"
