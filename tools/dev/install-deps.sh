#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (as root), and the npm packages of the
# web build and its browser test. Quiet when all are present.
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libtweeny-dev
          # the window, GL ES 3 and its end-to-end tests under a virtual display (xdotool sends
          # them mouse clicks and keys, python3 asks a window to close); stb for fonts
          # and PNGs; the font the game ships is copied from fonts-quicksand
          libglfw3-dev libgles-dev libegl-dev libstb-dev xvfb xauth xdotool python3
          fonts-quicksand
          # the web build and its browser test
          # (fontTools cuts the font down for the packed assets)
          emscripten node-acorn binaryen python3-fonttools chromium)
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The browser test drives the Chromium installed above: playwright-core never downloads one.
for dir in tools/web tests/web; do
    if [[ ! -d $dir/node_modules || $dir/package-lock.json -nt $dir/node_modules ]]; then
        echo "npm ci in $dir"
        (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
        touch "$dir/node_modules"
    fi
done
