#!/usr/bin/env bash
# Where the game's window is. It appears in full screen from its first visible frame: the
# window (or the window manager's frame around it) is first shown as large as the screen,
# never as a decorated window that grows afterwards. Out of full screen it is centred with
# the window manager's frame around it, and whole on the screen. And
# every round trip from full screen to the window and back, by F11 or Alt+Enter, brings the
# window back exactly where it was, with the whole picture.
#
# Usage: bash window_place.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own, under
# the window manager E2E_WINDOW_MANAGER names, if it names one).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display
[[ -x "$WINDOW_LOG" ]] || e2e_fail "$WINDOW_LOG is missing (built with the tests)"

e2e_expected_picture title 'snap 0 title.png'
read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

e2e_start_window_log
e2e_start_game
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
e2e_sync_window_log

# The window the screen shows: the window manager's frame holding the game's window, or the
# game's window itself on a bare server. Its geometry when it was first mapped.
client=$(printf '0x%x' "$WINDOW")
shown=$(awk -v client="$client" '$1 == "reparent" && $2 == client {print $3; exit}' "$WORK/windows.log")
shown=${shown:-$client}
first=$(awk -v w="$shown" '
  ($1 == "create" || $1 == "configure") && $2 == w {geometry = $3 " " $4 " " $5 " " $6}
  $1 == "map" && $2 == w {print geometry; exit}' "$WORK/windows.log")
[[ "$first" == "0 0 $screen_width $screen_height" ]] ||
  e2e_fail "first shown as '$first', not as the screen (0 0 $screen_width $screen_height):$(printf '\n%s' "$(cat "$WORK/windows.log")")"

# The window's outer corner (its frame's, under a window manager), from the frame's extents.
outer_corner() {
  local extents
  extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  e2e_window_geometry
  OUTER_X=$((WINDOW_X - left)) OUTER_Y=$((WINDOW_Y - top))
  OUTER_WIDTH=$((WINDOW_WIDTH + left + right)) OUTER_HEIGHT=$((WINDOW_HEIGHT + top + bottom))
}

# Waits until the window has this geometry (the window manager carries a switch out in its
# own time), then for the whole picture in it.
wait_for_geometry() {
  local want=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    e2e_window_geometry
    [[ "$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT" == "$want" ]] && break
    ((SECONDS < deadline)) ||
      e2e_fail "the window is at $WINDOW_X $WINDOW_Y ${WINDOW_WIDTH}x$WINDOW_HEIGHT, not at $want"
    sleep 0.05
  done
  e2e_wait_for_picture "$WORK/title.png"
}

full_screen="0 0 $screen_width $screen_height"
wait_for_geometry "$full_screen"

# The first window: centred with its frame, and whole.
e2e_keys F11
e2e_wait_out_of_full_screen "$screen_width" "$screen_height" F11
sleep 0.3  # a window manager may place the window in more than one step
outer_corner
windowed="$WINDOW_X $WINDOW_Y $WINDOW_WIDTH $WINDOW_HEIGHT"
wait_for_geometry "$windowed"
((OUTER_X == (screen_width - OUTER_WIDTH) / 2 && OUTER_Y == (screen_height - OUTER_HEIGHT) / 2)) ||
  e2e_fail "the window with its frame is at $OUTER_X,$OUTER_Y ${OUTER_WIDTH}x$OUTER_HEIGHT: not centred on ${screen_width}x$screen_height"
((OUTER_X >= 0 && OUTER_Y >= 0 && OUTER_X + OUTER_WIDTH <= screen_width && OUTER_Y + OUTER_HEIGHT <= screen_height)) ||
  e2e_fail "the window ($OUTER_X,$OUTER_Y ${OUTER_WIDTH}x$OUTER_HEIGHT) is not whole on the screen"
echo "window: $windowed, outer corner $OUTER_X,$OUTER_Y"

# Seven round trips, by both keys: back each time to full screen and to the same window.
for key in F11 alt+Return F11 alt+Return F11 alt+Return F11; do
  e2e_keys "$key"
  wait_for_geometry "$full_screen"
  e2e_keys "$key"
  wait_for_geometry "$windowed"
done

e2e_keys F11
wait_for_geometry "$full_screen"
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS"
