#!/usr/bin/env bash
# Closing the window ends the program at once with exit code 0, also in the middle of the
# star field; SIGTERM does the same.
#
# Usage: bash window_close.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display
[[ -x "$CLOSE_WINDOW" ]] || e2e_fail "$CLOSE_WINDOW is missing (built with the tests)"

e2e_expected_picture title 'snap 0 title.png'

# Starts a two-player match and waits until its star field is being drawn: the menu's
# "MENU" box is gone (the screen was cleared) and the court is not painted yet.
start_star_field() {
  e2e_start_game
  e2e_find_window
  e2e_wait_for_picture "$WORK/title.png"
  e2e_keys Down Return
  e2e_wait_for_pixels 000000 300,60 300,70 320,160 45,35 590,290
}

start_star_field
"$CLOSE_WINDOW" "$WINDOW"
e2e_expect_exit 0 ""

start_star_field
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""

# On the title screen, waiting for a key.
e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
"$CLOSE_WINDOW" "$WINDOW"
e2e_expect_exit 0 ""
echo "PASS"
