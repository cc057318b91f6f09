#!/usr/bin/env bash
# How an online game ends on the desktop, as a local game ends: in one room, Ctrl+Pause
# (Ctrl-Break) on the host's keyboard ends the game on both machines with "^C" and exit
# code 255; in another, SIGTERM to the guest leaves the room (exit code 0), and the host is
# told the other player left (the page's words) and ends at a key with exit code 3.
#
# Usage: bash online_endings.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/online_helpers.bash"
e2e_setup "$@"
e2e_private_server 1280x1024x24
online_start_relay

# online_room NAME: a host and a guest, NAME_host and NAME_guest, both playing.
online_room() {
  local name=$1 link
  online_start_player "${name}_host" --host "$RELAY_BASE/"
  online_wait_for_line "$WORK/${name}_host.out" '#room=' "the host's link"
  link=$(head -n 1 "$WORK/${name}_host.out")
  online_start_player "${name}_guest" --join "$link"
  online_wait_for_line "$WORK/${name}_host.err" 'Grasz prawą paletką' "the host playing"
  online_wait_for_line "$WORK/${name}_guest.err" 'Grasz lewą paletką' "the guest playing"
}

online_room break
window=$(online_window "$break_host_PID")
online_wait_for_title "$window" 'Opóźnienie klawiszy: '
xdotool windowfocus --sync "$window"
xdotool key ctrl+Pause
online_wait_for_exit "$break_host_PID" 255 "the host after Ctrl-Break"
online_wait_for_exit "$break_guest_PID" 255 "the guest after the host's Ctrl-Break"
for side in host guest; do
  grep -qxF '^C' <(tail -n 1 "$WORK/break_$side.out") || e2e_fail "the $side printed '$(cat -A "$WORK/break_$side.out")'"
done

online_room term
kill -TERM "$term_guest_PID"
online_wait_for_exit "$term_guest_PID" 0 "the guest after SIGTERM"
online_wait_for_line "$WORK/term_host.err" 'Drugi gracz wyszedł z gry.' "the host told"
window=$(online_window "$term_host_PID")
online_wait_for_title "$window" 'Drugi gracz wyszedł z gry.'
xdotool windowfocus --sync "$window"
xdotool key Return
online_wait_for_exit "$term_host_PID" 3 "the host after the guest left"
echo "PASS: Ctrl-Break ended both games; SIGTERM left the room, the other side told and ended at a key"
