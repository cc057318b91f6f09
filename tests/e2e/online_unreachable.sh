#!/usr/bin/env bash
# A desktop game that never reaches the relay (a port where nothing listens) says so, not
# that a connection was lost: "Nie mogę połączyć się z serwerem gry. Próbuję dalej…" while it
# tries, as the page does, for the 15 s a lost seat is kept; then that it could not, in its
# window's title and on stderr, and a key ends it with exit code 3. A guest (--join) and a
# host (--host) side by side.
#
# Usage: bash online_unreachable.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/online_helpers.bash"
e2e_setup "$@"
command -v node >/dev/null || e2e_fail "node is missing (tools/install-deps.sh --web installs it)"
e2e_private_server 1280x1024x24

# A port the system gave and took back: nothing listens there.
port=$(node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });')
online_start_player guest --join "http://127.0.0.1:$port/#room=abcdefghijkmnpqr"
online_start_player host --host "http://127.0.0.1:$port/"
trying='Nie mogę połączyć się z serwerem gry. Próbuję dalej…'
given_up='Nie udało się połączyć z serwerem gry.'
for name in guest host; do
  online_wait_for_line "$WORK/$name.err" "$trying" "the $name trying"
done
for name in guest host; do
  pid=${name}_PID
  online_wait_for_line "$WORK/$name.err" "$given_up" "the $name giving up"
  for wrong in 'Utracono połączenie' 'zerwane zbyt długo'; do
    grep -qF "$wrong" "$WORK/$name.err" && e2e_fail "the $name said '$wrong': $(cat "$WORK/$name.err")"
  done
  window=$(online_window "${!pid}")
  online_wait_for_title "$window" "$given_up"
  xdotool windowfocus --sync "$window" key space
  online_wait_for_exit "${!pid}" 3 "the $name"
done
echo "PASS: a relay never reached was said as such, tried for 15 s and given up; a key ended the game"
