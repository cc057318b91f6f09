#!/usr/bin/env bash
# A whole session played with real key events and recorded (--record, with the hash of every
# picture shown and the pictures themselves), then replayed by the runner: its picture at
# every point where the game showed one must be the game's, in order. The session: a
# two-player match reached through the menu, a burst of 20 keys during the star field (the
# key buffer holds 15), a held key repeating, keys coming while a point is scored, Escape in
# a rally (which the game ignores) and after a point (which ends the match), the victory
# screen, a match against the computer, and Ctrl-Break. Then the start of the session played
# back in the window (--replay) shows the runner's pictures again.
#
# Usage: bash recorded_game.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
source "$(dirname "$0")/recording_helpers.bash"
e2e_setup "$@"
e2e_private_server 1024x768x24

# Waits until the two sides have POINTS point marks between them. A rally that runs long
# may be one that still paddles play for ever (the serve comes from the time of day): the
# paddles then go to a stop, up and down by turns, each side's keys moving its own only while
# the ball comes to it.
wait_for_points() {
  local points=$1 deadline=$((SECONDS + E2E_TIMEOUT)) long=$((SECONDS + 10)) away=(Up w) left right
  while :; do
    e2e_game_running || e2e_fail "the game ended during a rally"
    e2e_capture_picture "$WORK/seen.png"
    left=$(match_marks left)
    right=$(match_marks right)
    ((left + right >= points)) && return 0
    ((SECONDS < deadline)) || e2e_fail "no point within ${E2E_TIMEOUT}s (score $left:$right); $(match_screen_report)"
    if ((SECONDS > long)); then
      E2E_KEY_DELAY=10 e2e_keys "${away[@]}" "${away[@]}" "${away[@]}" "${away[@]}" "${away[@]}" "${away[@]}"
      [[ ${away[0]} == Up ]] && away=(Down s) || away=(Up w)
      long=$((SECONDS + 10))
    fi
    sleep 0.1
  done
}

recording_start_game
match_wait_for_title
# "2 Graczy", and during its star field a burst of 20 keys, 10 ms apart (closer, SDL would
# take a key let go and pressed again for the X server's own repeat).
e2e_keys space Down Return
E2E_KEY_DELAY=10 e2e_keys x x x x x x x x x x x x x x x x x x x x
e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
e2e_keys Return
# Up held for a second and a half: the press, then the PC's repeats.
xdotool keydown Up
sleep 1.5
xdotool keyup Up
# Keys all along until the point is scored, some of them in its frame: the first one left
# waiting at the point goes on to the next rally.
(while :; do xdotool key x; sleep 0.02; done) &
typing=$!
wait_for_points 1
kill "$typing"
wait "$typing" 2>/dev/null || true
e2e_keys Return
sleep 0.5
e2e_keys Escape  # in a rally: nothing
wait_for_points 2
e2e_keys Escape  # after a point: the match ends
deadline=$((SECONDS + E2E_TIMEOUT))
while :; do
  e2e_capture_picture "$WORK/seen.png"
  [[ $(e2e_pixels "$WORK/seen.png" 10,11) != "$MATCH_BLACK" ]] && break
  ((SECONDS < deadline)) || e2e_fail "no victory grid"
  sleep 0.05
done
e2e_wait_for_pixels "$MATCH_BLACK" 10,11 45,35 595,295 10,471 630,11
e2e_keys space
match_wait_for_title
# "Vs Komputer", "Poziom 1", a point, and Ctrl-Break while the game waits for the next key.
e2e_keys space Down Down Return
e2e_wait_for_pixels "$MATCH_CYAN" 391,301
e2e_keys Down Return
e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
e2e_keys Return
wait_for_points 1
e2e_keys ctrl+Pause
e2e_expect_exit 255 $'^C\n'

script="$WORK/game.script"
head -n 2 "$script" | grep -qx 'format 1' || e2e_fail "the recording does not start with its format: $(head -n 2 "$script")"
grep -qE '^clock [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}$' "$script" || e2e_fail "no clock to the millisecond"
serve=$(awk '$1 == "key" && $3 == 13 { if (++enters == 2) { print $2; exit } }' "$script")
burst=$(awk -v serve="$serve" '$1 == "key" && $3 == 120 && $2 < serve' "$script" | wc -l)
((burst == 20)) || e2e_fail "the star field's burst is $burst keys in the recording, not 20"
[[ $(tail -n 1 "$script") == break\ * ]] || e2e_fail "the recording does not end with the Ctrl-Break: $(tail -n 1 "$script")"
recording_check_replay game.script game.frames game.pictures 255 "the session"

# The session's start played back in the window: through the star field's burst and three
# seconds of the first rally, where the recording is cut.
cut=$((serve + 3000))
awk -v cut="$cut" '$1 == "format" || $1 == "clock" || $2 <= cut' "$script" >"$WORK/start.script"
echo "end $cut" >>"$WORK/start.script"
e2e_start_game --replay start.script --record-frames replay.frames --record-pictures replay.pictures
e2e_find_window
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -q "the replay is over" "$WORK/game.err"; do
  e2e_game_running || e2e_fail "the replay ended by itself"
  ((SECONDS < deadline)) || e2e_fail "the replay did not come to its end"
  sleep 0.1
done
e2e_keys Escape
e2e_wait_for_exit
[[ $EXIT_CODE == 0 ]] || e2e_fail "the replay ended with $EXIT_CODE"
recording_check_replay start.script replay.frames replay.pictures 0 "the replay"
echo "PASS: a recorded session replayed picture for picture, and played back in the window"
