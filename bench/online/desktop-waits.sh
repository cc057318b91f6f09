#!/usr/bin/env bash
# The desktop game hosting a page through the relay and a delaying proxy, for each round
# trip (page to desktop, ms; "150+-30" for one drawn anew for every chunk within that range);
# with JOIN=1 the page hosts and the desktop joins:
#   [JOIN=1] bench/online/desktop-waits.sh [ROUND TRIPS] [SECONDS OF RALLY] [PALETKI]
# Needs the build, the web version and the browser tests' tools, as bench/online/run.sh.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
export NODE_PATH="$root/build/browser-tests/node_modules:/usr/share/nodejs"
export PALETKI_WEB_SITE="${PALETKI_WEB_SITE:-$root/build-web/site}" PALETKI_SCRIPT="$root/build/paletki-script"
export PALETKI_ONLINE_REPLAY="$root/build/paletki-online-replay"
lines=${1:-0,50,150,150+-30} seconds=${2:-60} game=${3:-$root/build/paletki}
source tests/e2e/helpers.bash
source tests/e2e/online_helpers.bash
status=0
for line in ${lines//,/ }; do
  (
    e2e_setup "$game" "$root/build/paletki-script"
    e2e_private_server 1280x1024x24
    online_start_relay --site "$PALETKI_WEB_SITE"
    middle=${line%%+-*} jitter=0
    [[ "$line" == *+-* ]] && jitter=${line##*+-}
    node -e "
      const {DelayProxy} = require('$root/tests/online/delay-proxy.js');
      const proxy = new DelayProxy(${RELAY_BASE##*:}, {fromMs: ($middle - $jitter) / 2, toMs: ($middle + $jitter) / 2});
      proxy.listen().then((port) => console.log('proxy ' + port));
      process.on('SIGTERM', () => process.exit(0));" >"$WORK/proxy.out" &
    E2E_SERVER_PIDS+=("$!")
    online_wait_for_line "$WORK/proxy.out" proxy "the proxy"
    base="http://127.0.0.1:$(awk '{print $2}' "$WORK/proxy.out")"
    [[ "$middle" == 0 ]] && base=$RELAY_BASE
    if [[ -n "${JOIN:-}" ]]; then
      echo "round trip $line, load: $(uptime)" >&2
      node bench/online/desktop-waits.js join "$base" "$game" "$seconds" | sed "s/^{/{\"roundTripMs\":\"$line\",/"
      exit "${PIPESTATUS[0]}"
    fi
    e2e_start_game --host "$base/"
    online_wait_for_line "$WORK/game.out" '#room=' "the desktop's link"
    link=$(head -n 1 "$WORK/game.out")
    window=$(online_window "$GAME_PID")
    echo "round trip $line, load: $(uptime)" >&2
    node bench/online/desktop-waits.js host "$link" "$window" "$seconds" | sed "s/^{/{\"roundTripMs\":\"$line\",/"
  ) || status=1
done
exit $status
