#!/usr/bin/env bash
# Two desktop games in a room, one hosting (--host) and one joining by the link it printed
# (--join), the relay killed while they play: neither hangs. Each tries the relay again for
# the 15 s a seat is kept, then says the room is over (the page's words, in the window's title
# and on stderr), and a key ends it with exit code 3.
#
# Usage: bash online_relay_gone.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/online_helpers.bash"
e2e_setup "$@"
e2e_private_server 1280x1024x24
online_start_relay
online_start_player host --host "$RELAY_BASE/"
online_wait_for_line "$WORK/host.out" '#room=' "the host's link"
link=$(head -n 1 "$WORK/host.out")
[[ "$link" =~ ^http://127\.0\.0\.1:[0-9]+/#room=[a-z2-9]{16}$ ]] || e2e_fail "the host printed '$link'"
online_wait_for_title "$(online_window "$host_PID")" "$link"
online_start_player guest --join "$link"
online_wait_for_line "$WORK/host.err" 'Grasz prawą paletką' "the host playing"
online_wait_for_line "$WORK/guest.err" 'Grasz lewą paletką' "the guest playing"
online_wait_for_title "$(online_window "$host_PID")" 'Opóźnienie klawiszy: '
online_wait_for_title "$(online_window "$guest_PID")" 'Opóźnienie klawiszy: '

kill -KILL "$RELAY_PID"
wait "$RELAY_PID" 2>/dev/null || true
ending='Połączenie z serwerem gry było zerwane zbyt długo.'
for name in host guest; do
  online_wait_for_line "$WORK/$name.err" 'Utracono połączenie z serwerem gry.' "the $name's connection lost"
  online_wait_for_line "$WORK/$name.err" "$ending" "the $name's room over"
done
for name in host guest; do
  pid=${name}_PID
  window=$(online_window "${!pid}")
  online_wait_for_title "$window" "$ending"
  xdotool windowfocus --sync "$window"
  xdotool key space
  online_wait_for_exit "${!pid}" 3 "the $name"
done
echo "PASS: the relay gone, both games said the room was over and ended at a key with exit code 3"
