#!/usr/bin/env bash
# Online play's figures (bench/README.md, "Online" and "The relay as a service"): two pages
# through the relay at 0, 50 and 150 ms round trip; the relay alone and under 100, 250, 500
# and 1,000 rooms of simulated players on one core, beside plain forwarders (on Node.js and
# ws, and in C on libwebsockets: bench/online/lws-forwarder.c), at two paces of
# the page, with a profile at 500 rooms; the stall 32 watchers catching up cause, before and
# after; a watcher's catch-up on a 10-minute game, natively and on a page (and on the
# largest room a relay keeps); a direct data channel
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
# The plain forwarder in C on libwebsockets, measured beside the relay and forwarder.js.
export LWS_FORWARDER="$PWD/build/lws-forwarder"
bench/online/build-lws-forwarder.sh "$LWS_FORWARDER" >/dev/null || { echo "broken run: the lws forwarder did not build" >&2; status=1; unset LWS_FORWARDER; }
run bench/online/page-figures.js "$round_trips"
PROFILE_ROOMS="${PROFILE_ROOMS:-500}" run bench/online/relay-load.js "$rooms" "${SECONDS_OF_LOAD:-15}" 30
PROFILE_ROOMS= run bench/online/relay-load.js "$rooms" "${SECONDS_OF_LOAD:-15}" 50
# The catch-up's stall on the relay of this tree and on that of BEFORE (a commit, main's
# relay before its catch-up went out in runs by default), whose claims ahead are let through
# as this one's limits let them through in the benchmark.
before_relay=$(mktemp -d)
trap 'rm -f "$figures"; rm -rf "$before_relay"' EXIT
for file in relay.js room.js protocol.js; do git show "${BEFORE:-30db152}:online/server/$file" >"$before_relay/$file" || status=1; done
sed -i 's/^const AheadSlack = 10_000;/const AheadSlack = 1e10;/' "$before_relay/room.js"
run bench/online/catch-up-stall.js "$before_relay" 262000 "${BEFORE:-30db152}"
run bench/online/catch-up-stall.js online/server 262000 "this tree"
run bench/online/catch-up.js
run bench/online/page-catch-up.js
run bench/online/direct-path.js "${DIRECT_ROOMS:-250}"
run bench/online/queue.js
echo "load after: $(uptime)"
node bench/online/table.js "$figures" "$rooms" "$round_trips" || status=1
exit $status
