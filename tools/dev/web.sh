#!/usr/bin/env bash
# Builds the web version (cmake preset "web") and serves build/web on http://127.0.0.1:8080/
# (PORT=... for another port). Open it in a browser, or a phone's browser through a tunnel.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/install-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
tools/web/sizes
port=${PORT:-8080}
echo "serving build/web on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
