#!/usr/bin/env bash
# Faults of the live host's surroundings: a flood of a thousand key events during a match
# neither ends the game nor grows its memory; the X server going away in the middle of a
# match ends the game with an error message and a non-zero exit code, not a hang. The second
# test runs on a private X server of its own, which it then kills.
#
# Usage: bash live_faults.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
source "$(dirname "$0")/../../tools/private-xvfb.bash"
e2e_setup "$@"
e2e_own_display

PRIVATE_XVFB_PID=
live_faults_cleanup() {
  if [[ -n "$PRIVATE_XVFB_PID" ]]; then kill -KILL "$PRIVATE_XVFB_PID" 2>/dev/null || true; fi
  e2e_cleanup
}
trap live_faults_cleanup EXIT

resident_kilobytes() {
  ps -o rss= -p "$GAME_PID" | tr -d ' '
}

# A thousand key events (the letter keys and arrows that a rally takes, and others), as fast
# as the X server takes them.
key_flood() {
  local keys=() names=(Up Down w s x Left Right H P space 1 z)
  for ((i = 0; i < 1000; ++i)); do keys+=("${names[i % ${#names[@]}]}"); done
  E2E_KEY_DELAY=0 e2e_keys "${keys[@]}"
}

# Starts a two-player match and waits for its court: the serve's Enter waits in the key
# buffer through the star field.
start_two_player_match() {
  match_wait_for_title
  e2e_keys Down Return Return
  e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
}

# --- A flood of keys ---------------------------------------------------------------------
e2e_start_game
e2e_find_window
start_two_player_match
key_flood
e2e_game_running || e2e_fail "the game ended during the first flood"
after_first=$(resident_kilobytes)
key_flood
e2e_game_running || e2e_fail "the game ended during the second flood"
# Let the game take what the X server still holds before measuring again.
E2E_KEY_DELAY=20 e2e_keys x
after_second=$(resident_kilobytes)
echo "resident memory after a flood of 1000 keys: ${after_first} kB; after a second one: ${after_second} kB"
((after_second <= after_first + 1024)) || e2e_fail "memory grew by $((after_second - after_first)) kB over a flood"
# Still live: the court is on the screen and the game ends as a window close ends it.
e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS: key flood"

# --- The X server goes away ---------------------------------------------------------------
# Once while the game draws (a match) and once while it only waits for a key (the title
# screen), where nothing but the event wait can notice the lost connection.
x_server_goes_away() {
  local moment=$1 get_there=$2
  start_private_xvfb "$WORK/xvfb.log" || e2e_fail "the private X server did not start"
  export DISPLAY=$PRIVATE_DISPLAY

  e2e_start_game
  e2e_find_window
  "$get_there"
  kill -KILL "$PRIVATE_XVFB_PID"
  wait "$PRIVATE_XVFB_PID" 2>/dev/null || true
  forget_private_xvfb
  E2E_TIMEOUT=30 e2e_wait_for_exit
  echo "exit code after the X server went away $moment: $EXIT_CODE; stderr: $(head -c 300 "$WORK/game.err")"
  ((EXIT_CODE != 0)) || e2e_fail "the game ended with exit code 0 when its X server went away $moment"
  [[ -s "$WORK/game.err" || -s "$WORK/game.out" ]] || e2e_fail "the game ended without an error message"
  echo "PASS: X server gone $moment"
}

x_server_goes_away "mid-match" start_two_player_match
x_server_goes_away "at the title screen" match_wait_for_title
echo "PASS"
