#!/usr/bin/env bash
# The game on X screens of every depth it may meet. At 16, 24 and 30 bits the window shows
# the picture the headless runner draws (in the screen's own colour precision), through a
# switch to a window and back, and the game goes on to its normal end. At 8 bits (a
# palette screen, which neither SDL's window surface nor its renderers can draw on) the
# game takes its graphics-failure path before anything else: no window is ever shown, the
# graphics library's error is printed, one line on stderr says why, and the exit code is 1.
#
# Usage: bash display_depths.sh PATH_TO_paletki PATH_TO_paletki-script (each screen is a
# private X server of the test's own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
[[ -x "$WINDOW_LOG" ]] || e2e_fail "$WINDOW_LOG is missing (built with the tests)"

e2e_expected_picture title 'snap 0 title.png'
e2e_expected_picture koniec $'press 0 Space\npress 100 Down Down Down\nsnap 200 koniec.png'


for screen in 16 24 30 "30 openbox"; do
  read -r depth manager <<<"$screen"
  e2e_private_server "1280x1024x$depth" "$manager"
  # 5 or 6 bits a channel at 16, 10 at 30: the palette's colours come back rounded.
  E2E_COLOUR_FUZZ=3
  e2e_start_game
  e2e_find_window
  e2e_wait_for_picture "$WORK/title.png"
  e2e_keys F11
  e2e_wait_out_of_full_screen 1280 1024 "$screen: F11"
  e2e_wait_for_picture "$WORK/title.png"
  e2e_keys F11 space Down Down Down
  e2e_wait_for_picture "$WORK/koniec.png"
  e2e_keys Return
  e2e_expect_exit 0 ""
  echo "depth $screen: the picture, a window and back, exit code 0"
  E2E_COLOUR_FUZZ=0
  e2e_stop_private_servers
done

e2e_private_server 1280x1024x8
e2e_start_window_log
e2e_start_game
e2e_expect_no_display "cannot show the picture on the X display '$DISPLAY', a screen of a pixel format SDL does not know"
e2e_sync_window_log
! grep -q '^map ' "$WORK/windows.log" || e2e_fail "depth 8: a window was shown: $(cat "$WORK/windows.log")"
echo "depth 8: no window, the graphics error and its cause, exit code 1"
e2e_stop_private_servers
echo "PASS"
