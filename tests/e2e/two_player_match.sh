#!/usr/bin/env bash
# A whole two-player match in the real window with real keys: "2 Graczy" from the menu,
# Enter for every serve and Space after every point, nobody moving a paddle, until a side
# has five points; the victory screen, then the title screen again, and "KONIEC".
#
# Usage: bash two_player_match.sh PATH_TO_paletki PATH_TO_paletki-script; DISPLAY must name
# a running X server.
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
e2e_setup "$@"
e2e_require_display
e2e_start_game
e2e_find_window
match_wait_for_title
e2e_keys space Down Return
match_play_to_five_points
match_close_victory_and_quit
echo "PASS: a whole two-player match, back on the title screen, exit code 0"
