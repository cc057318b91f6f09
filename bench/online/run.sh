#!/usr/bin/env bash
# Online play's figures (bench/README.md, "Online"): two pages through the relay at 0, 50
# and 150 ms round trip; the relay alone and under 100, 250, 500 and 1,000 rooms of simulated
# players on one core; a watcher's catch-up on a 10-minute game; a direct data channel
# between two pages against the relay, alone and under 250 rooms. Then the table
# (bench/online/table.js). Needs
# the build (cmake --build build), the web version (./play-web.sh --build) and the browser
# tests' tools (tools/install-browser-tools.sh build/browser-tests). A broken run of any of
# them is named; the others are still taken, and it exits with 1.
set -uo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH="$PWD/build/browser-tests/node_modules:/usr/share/nodejs"
export PALETKI_WEB_SITE="$PWD/build-web/site" PALETKI_SCRIPT="$PWD/build/paletki-script"
export PALETKI_ONLINE_REPLAY="$PWD/build/paletki-online-replay"
rooms="${ROOMS:-100,250,500,1000}" round_trips="${ROUND_TRIPS:-0,50,150}"
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
status=0
run() {
  echo "load before: $(uptime)" >&2
  node "$@" | tee -a "$figures" || status=1
}
echo "date: $(date -u +%F), cores: $(nproc)"
run bench/online/page-figures.js "$round_trips"
run bench/online/relay-load.js "$rooms" "${SECONDS_OF_LOAD:-20}"
run bench/online/catch-up.js
run bench/online/direct-path.js "${DIRECT_ROOMS:-250}"
echo "load after: $(uptime)"
node bench/online/table.js "$figures" "$rooms" "$round_trips" || status=1
exit $status
