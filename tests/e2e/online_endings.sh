#!/usr/bin/env bash
# How an online game ends on the desktop, each ending in a room of its own (a host and a
# guest on one X server): a player who closes the window, is sent SIGTERM or SIGHUP leaves
# the room at once (exit code 0; SIGQUIT likewise, with 131), and the other is told so in the page's words ("Drugi
# gracz wyszedł z gry.", not the 15 s of a lost connection) and ends at a key with exit
# code 3. Ctrl+Pause (Ctrl-Break) or SIGINT on either side ends the game on both machines
# with "^C" and exit code 255; should the game then wait for the other side (here stopped),
# the player leaves at once with "^C" and 255, and the other is told they left. Before the
# game Ctrl-Break ends the program at once, as in a local game.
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
  online_wait_for_title "$(online_window "$(pid_of "${name}_host")")" 'Opóźnienie klawiszy: '
}

pid_of() {
  local variable=${1}_PID
  echo "${!variable}"
}

# press NAME KEY: a real key in that game's window.
press() {
  local window
  window=$(online_window "$(pid_of "$1")")
  xdotool windowfocus --sync "$window" key "$2"
}

# end NAME HOW: ends that game: close, TERM, HUP, INT (signals), break (Ctrl+Pause).
end() {
  local pid
  pid=$(pid_of "$1")
  case "$2" in
    close) "$CLOSE_WINDOW" "$(online_window "$pid")" ;;
    break) press "$1" ctrl+Pause ;;
    *) kill "-$2" "$pid" ;;
  esac
}

# ended_with_break NAME: the game printed "^C" last and ended with 255.
ended_with_break() {
  online_wait_for_exit "$(pid_of "$1")" 255 "$1"
  grep -qxF '^C' <(tail -n 1 "$WORK/$1.out") || e2e_fail "$1 printed '$(cat -A "$WORK/$1.out")'"
}

# told_and_ended NAME: the game says the other player left, in its title too, and a key ends it.
told_and_ended() {
  local window
  online_wait_for_line "$WORK/$1.err" 'Drugi gracz wyszedł z gry.' "$1 told"
  grep -qF 'nie wrócił' "$WORK/$1.err" && e2e_fail "$1 waited for a lost connection: $(cat "$WORK/$1.err")"
  window=$(online_window "$(pid_of "$1")")
  online_wait_for_title "$window" 'Drugi gracz wyszedł z gry.'
  xdotool windowfocus --sync "$window" key Return
  online_wait_for_exit "$(pid_of "$1")" 3 "$1 after the other left"
}

# Leaving: the room, who ends, how; the other is told.
leaving=("close guest host close 0" "term guest host TERM 0" "hangup host guest HUP 0" "quit guest host QUIT 131")
for row in "${leaving[@]}"; do
  read -r room leaver other how code <<<"$row"
  online_room "$room"
  end "${room}_$leaver" "$how"
  online_wait_for_exit "$(pid_of "${room}_$leaver")" "$code" "the $leaver after $how"
  told_and_ended "${room}_$other"
done

# Ctrl-Break in the game: both games end.
breaking=("break host break" "interrupt guest INT")
for row in "${breaking[@]}"; do
  read -r room breaker how <<<"$row"
  online_room "$room"
  end "${room}_$breaker" "$how"
  ended_with_break "${room}_host"
  ended_with_break "${room}_guest"
done

# Ctrl-Break while the game waits for the other side, stopped: a key there needs its keys.
waiting=("waitbreak host guest break" "waitinterrupt guest host INT")
for row in "${waiting[@]}"; do
  read -r room breaker other how <<<"$row"
  online_room "$room"
  kill -STOP "$(pid_of "${room}_$other")"
  press "${room}_$breaker" Return
  online_wait_for_title "$(online_window "$(pid_of "${room}_$breaker")")" 'Czekam na drugiego gracza'
  end "${room}_$breaker" "$how"
  ended_with_break "${room}_$breaker"
  kill -CONT "$(pid_of "${room}_$other")"
  told_and_ended "${room}_$other"
done

# Before the game: the host alone, waiting for its guest.
for how in break INT; do
  online_start_player "alone_$how" --host "$RELAY_BASE/"
  online_wait_for_line "$WORK/alone_$how.err" 'Pokój otwarty' "the host's room"
  end "alone_$how" "$how"
  ended_with_break "alone_$how"
done
echo "PASS: closing, SIGTERM, SIGHUP and SIGQUIT left the room and the other was told; Ctrl-Break ended both games, or this one alone where it waited; before the game it ended at once"
