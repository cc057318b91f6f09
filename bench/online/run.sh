#!/usr/bin/env bash
# Online play's figures (bench/README.md, "Online"): the relay under 1,000 rooms of
# simulated players on one core, a watcher's catch-up on a 10-minute game, and two pages
# through the relay at 0, 50 and 150 ms round trip. Needs the build (cmake --build build)
# and the web version (./play-web.sh --build) and the browser tests' tools
# (tools/install-browser-tools.sh build/browser-tests).
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH="$PWD/build/browser-tests/node_modules:/usr/share/nodejs"
export PALETKI_WEB_SITE="$PWD/build-web/site" PALETKI_SCRIPT="$PWD/build/paletki-script"
export PALETKI_ONLINE_REPLAY="$PWD/build/paletki-online-replay"
echo "date: $(date -u +%F), cores: $(nproc)"
node bench/online/relay-load.js "${ROOMS:-1000}" "${SECONDS_OF_LOAD:-20}"
node bench/online/catch-up.js
node bench/online/page-figures.js "${ROUND_TRIPS:-0,50,150}"
