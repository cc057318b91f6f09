#!/usr/bin/env bash
# A whole match against the computer in the real window with real keys: "Vs Komputer" and
# "Poziom 3" from the menus, Enter for every serve and Space after every point, the person
# never moving, until a side has five points; the victory screen, then the title screen
# again, and "KONIEC".
#
# Usage: bash computer_match.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
e2e_setup "$@"
e2e_own_display
e2e_start_game
e2e_find_window
match_wait_for_title
e2e_keys space Down Down Return
e2e_wait_for_pixels "$MATCH_CYAN" 391,301  # the level menu
e2e_keys Down Down Down Return
match_play_to_five_points
match_close_victory_and_quit winner
echo "PASS: a whole match against the computer, back on the title screen, exit code 0"
