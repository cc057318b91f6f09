#!/usr/bin/env bash
# A two-player match in the real window with real keys: "2 Graczy" from the menu, Enter for
# the serve and Space after the point, nobody moving a paddle, two rallies; Escape after the
# second point ends the match with the victory screen, then the title screen again, and
# "KONIEC". (A whole match to five points, with the winner's message, is computer_match.sh.)
#
# Usage: bash two_player_match.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
e2e_setup "$@"
e2e_own_display
e2e_start_game
e2e_find_window
match_wait_for_title
e2e_keys space Down Return
match_wait_for_court
match_play_point
match_key_taken space match_no_ball_on_court "court ready for the next serve"
match_play_point
e2e_keys Escape
match_close_victory_and_quit none
echo "PASS: a two-player match of two rallies ended by Escape, back on the title screen, exit code 0"
