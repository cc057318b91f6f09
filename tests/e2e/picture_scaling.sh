#!/usr/bin/env bash
# The picture on common screens: in full screen it fills the largest 4:3 area, sharply
# scaled, centred on black, and so in a window of any size; with --integer-scale it is the
# largest whole multiple. Each time the screen is compared with the runner's title picture
# scaled here by ImageMagick (e2e_expected_window), pixel for pixel, within the rounding of
# the mixed pixels at the game pixels' edges.
#
# Usage: bash picture_scaling.sh PATH_TO_paletki PATH_TO_paletki-script (each screen is a
# private X server of the test's own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"

e2e_expected_picture title 'snap 0 title.png'
# A mixed pixel may round one level apart from ImageMagick's.
E2E_COLOUR_FUZZ=1

# SCREEN SCALING [WINDOW]: the screen's size, fill or whole, and a window size to resize to
# after F11.
for screen in "1366x768 fill" "1280x800 fill 900x600" "1920x1080 fill" "1366x768 whole 500x300"; do
  read -r size scaling window <<<"$screen"
  e2e_private_server "${size}x24"
  arguments=()
  [[ $scaling == whole ]] && arguments=(--integer-scale)
  e2e_start_game "${arguments[@]}"
  e2e_find_window
  e2e_expected_window "$WORK/title.png" "${size%x*}" "${size#*x}" "$scaling" "$WORK/expected.png"
  e2e_wait_for_window "$WORK/expected.png"
  echo "$size, $scaling: the full screen as computed"
  if [[ -n "$window" ]]; then
    e2e_keys F11
    e2e_wait_out_of_full_screen "${size%x*}" "${size#*x}" "$size: F11"
    xdotool windowsize --sync "$WINDOW" "${window%x*}" "${window#*x}"
    e2e_expected_window "$WORK/title.png" "${window%x*}" "${window#*x}" "$scaling" "$WORK/expected.png"
    e2e_wait_for_window "$WORK/expected.png"
    echo "$size, $scaling: a window of $window as computed"
  fi
  kill -TERM "$GAME_PID"
  e2e_expect_exit 0 ""
  e2e_stop_private_servers
done
echo "PASS"
