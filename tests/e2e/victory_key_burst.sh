#!/usr/bin/env bash
# A burst of typed keys while the victory grid is drawn overflows nothing: the key buffer
# keeps the first 15 keystrokes and drops the rest, and the game goes on with exactly those.
#
# Usage: bash victory_key_burst.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display

e2e_expected_picture title 'snap 0 title.png'

e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"

# A two-player match; the serve's Enter waits in the buffer through the star field. Nobody
# moves, so a ball is soon missed and a point mark appears under the court (white on the
# left, red on the right).
e2e_keys Down Return Return
left_mark="54,330 60,330 57,327 57,333"
right_mark="580,330 586,330 583,327 583,333"
E2E_TIMEOUT=180
deadline=$((SECONDS + E2E_TIMEOUT))
while :; do
  e2e_capture_picture "$WORK/seen.png"
  marks=$(e2e_pixels "$WORK/seen.png" $left_mark $right_mark | tr '\n' ' ')
  [[ "$marks" == "FFFFFF FFFFFF FFFFFF FFFFFF "* || "$marks" == *"AA0000 AA0000 AA0000 AA0000 " ]] && break
  e2e_game_running || e2e_fail "the game ended during the rally"
  ((SECONDS < deadline)) || e2e_fail "no point within ${E2E_TIMEOUT}s"
  sleep 0.2
done
E2E_TIMEOUT=60

# Escape after the point ends the match with the victory grid; wait until its first discs
# are on the screen, so that every key of the burst comes while the grid is drawn.
e2e_keys Escape
e2e_wait_for_pixels_not 000000 6,11 16,11 26,11 36,11

# 25 keystrokes. The final wait of the victory screen takes the 1st, the title screen the
# 2nd; the main menu then sees P (Down) as the 3rd and the 15th, so the highlight ends on
# "Vs Komputer". The ten P after them do not fit and are dropped: had any of them been
# kept, the highlight would have gone on to "KONIEC". The keys come 10 ms apart: a key let
# go and pressed again within 2 ms looks to SDL like the X server's own repeat, which the
# game ignores as the PC ignores any repeat but its keyboard's.
E2E_KEY_DELAY=10 e2e_keys x x P x x x x x x x x x x x P P P P P P P P P P P

# The title screen again, with the highlight on "Vs Komputer"; Enter there opens the level
# menu beside it (on "KONIEC" Enter would end the program, on "2 Graczy" start a match).
e2e_wait_for_pixels FFFFFF 262,202 378,228
e2e_wait_for_pixels 00AAAA 275,55 262,152 262,252
e2e_keys Return
e2e_wait_for_pixels 00AAAA 392,202 392,252 392,302 508,328
e2e_game_running || e2e_fail "the game ended"
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS"
