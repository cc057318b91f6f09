#!/usr/bin/env bash
# SIGINT from the terminal acts as Ctrl-Break: the next key read writes "^C" and ends the
# program with exit code 255, on the title screen (waiting in a key read) and in the main
# menu (polling the keyboard).
#
# Usage: bash ctrl_break_signal.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display

e2e_expected_picture title 'snap 0 title.png'
e2e_expected_picture menu $'press 100 Down\nsnap 200 menu.png'

# On the title screen.
e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
kill -INT "$GAME_PID"
e2e_expect_exit 255 $'^C\n'

# In the main menu, highlight on "2 Graczy".
e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
e2e_keys Down
e2e_wait_for_picture "$WORK/menu.png"
kill -INT "$GAME_PID"
e2e_expect_exit 255 $'^C\n'

# Ctrl+Break typed in the window does the same.
e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
e2e_keys ctrl+Pause
e2e_expect_exit 255 $'^C\n'
echo "PASS"
