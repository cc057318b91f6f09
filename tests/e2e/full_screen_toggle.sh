#!/usr/bin/env bash
# F11 and Alt+Enter switch between full screen and a window, the picture stays whole and
# correctly scaled through every switch and a resize, and neither key reaches the game.
#
# Usage: bash full_screen_toggle.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display

e2e_expected_picture title 'snap 0 title.png'
# P, Down, Down, Enter from the title screen: the title screen takes P, the highlight goes
# to "Vs Komputer" and Enter opens the level menu. Had a toggle key reached the game, the
# title screen would have taken that instead, P would have moved the highlight too, and
# Enter would have landed on "KONIEC" and ended the program.
e2e_expected_picture levels $'press 100 P\npress 200 Down\npress 300 Down\npress 400 Enter\nsnap 500 levels.png'

e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"

for toggle in F11 alt+Return F11 alt+Return alt+KP_Enter F11 alt+Return; do
  e2e_keys "$toggle"
  e2e_wait_for_picture "$WORK/title.png"
done

# Now a window (three toggles each way, then one more). Resized, the picture follows the
# same rule: the largest 4:3 area (here the picture's own size), centred on black. (A
# window manager resizes no window in full screen, so this must be the window.)
xdotool windowsize --sync "$WINDOW" 640 600
e2e_wait_for_picture "$WORK/title.png"
e2e_window_geometry
[[ "$PICTURE_X" == "$WINDOW_X" && "$PICTURE_Y" == $((WINDOW_Y + 60)) ]] ||
  e2e_fail "picture at $PICTURE_X,$PICTURE_Y in a window at $WINDOW_X,$WINDOW_Y"
convert "$WORK/screen.png" -format "%[hex:p{$((WINDOW_X + 300)),$((WINDOW_Y + 59))}]%[hex:p{$((WINDOW_X + 300)),$((WINDOW_Y + 540))}]" info: |
  grep -q '^000000000000$' || e2e_fail "the border around the picture is not black"

# Back to full screen, and the game still waits for the title screen's key.
e2e_keys F11
e2e_wait_for_picture "$WORK/title.png"
e2e_keys P Down Down Return
e2e_wait_for_picture "$WORK/levels.png"
e2e_game_running || e2e_fail "the game ended: a toggle key reached it"
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS"
