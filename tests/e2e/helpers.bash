# Helpers for the end-to-end tests: the real game in a real X server, driven by real key
# events and watched through screenshots. Source it, then call e2e_setup "$@".
# Nothing here sleeps for a fixed time to let the game catch up: every wait polls for the
# state it expects and gives up only after a generous timeout.

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-60}  # seconds for any one expected state

e2e_fail() {
  echo "FAIL: $*" >&2
  e2e_keep_last_seen
  if [[ -n "${DISPLAY:-}" && -f "${WORK:-}/xvfb.log" ]]; then
    echo "--- the X server at $DISPLAY: $(xwininfo -root >/dev/null 2>&1 && echo reachable || echo not reachable); its log:" >&2
    tail -n 20 "$WORK/xvfb.log" >&2 || true
  fi
  if [[ -f "${WORK:-}/game.out" ]]; then
    echo "--- game stdout:" >&2
    cat "$WORK/game.out" >&2 || true
    echo "--- game stderr:" >&2
    cat "$WORK/game.err" >&2 || true
  fi
  exit 1
}

# True while the game runs (an ended game that was not waited for yet counts as ended).
e2e_game_running() {
  local state
  [[ -n "${GAME_PID:-}" ]] || return 1
  state=$(ps -o stat= -p "$GAME_PID" 2>/dev/null) || return 1
  [[ "$state" != Z* ]]
}

e2e_cleanup() {
  if e2e_game_running; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
  fi
  e2e_stop_private_servers
  [[ -n "${WORK:-}" ]] && rm -rf "$WORK"
}

# e2e_setup PATH_TO_paletki PATH_TO_paletki-script
e2e_setup() {
  PALETKI=$(realpath "$1")
  RUNNER=$(realpath "$2")
  CLOSE_WINDOW=$(dirname "$PALETKI")/e2e-close-window
  WINDOW_LOG=$(dirname "$PALETKI")/e2e-window-log
  for tool in xdotool import xwininfo xprop convert compare; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (tools/install-deps.sh --test installs it)"
  done
  WORK=$(mktemp -d)
  GAME_PID=
  trap e2e_cleanup EXIT
}

# e2e_own_display: a private X server of the test's own (1280 x 1024 at 24 bits), with the
# window manager E2E_WINDOW_MANAGER names (openbox) if it names one: tests run side by side,
# and none sees another's windows, focus or keys.
e2e_own_display() {
  e2e_private_server 1280x1024x24 "${E2E_WINDOW_MANAGER:-}"
}

# e2e_private_server SCREEN [WINDOW_MANAGER]: starts an X server of the test's own with one
# screen of SCREEN (WIDTHxHEIGHTxDEPTH), and on it the window manager if one is named, and
# points DISPLAY at it. Both are ended with the test (or by e2e_stop_private_servers).
E2E_SERVER_PIDS=()
e2e_private_server() {
  local screen=$1 manager=${2:-}
  # shellcheck source=../../tools/private-xvfb.bash
  source "$(dirname "${BASH_SOURCE[0]}")/../../tools/private-xvfb.bash"
  start_private_xvfb "$WORK/xvfb.log" "$screen" || e2e_fail "Xvfb with a screen of $screen did not start"
  E2E_SERVER_PIDS+=("$PRIVATE_XVFB_PID")
  export DISPLAY=$PRIVATE_DISPLAY
  # The server said it listens; a client must reach it too, or the game's failure to open
  # its window would be blamed on the game.
  xwininfo -root >/dev/null 2>&1 ||
    e2e_fail "Xvfb at $DISPLAY (process $PRIVATE_XVFB_PID) takes no connection: $(tail -n 5 "$WORK/xvfb.log")"
  [[ -z "$manager" ]] || e2e_start_window_manager "$manager"
}

# e2e_start_window_manager NAME: runs the window manager on DISPLAY and waits until it has
# announced itself on the root window (EWMH's _NET_SUPPORTING_WM_CHECK).
e2e_start_window_manager() {
  local manager=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  case "$manager" in
    openbox) openbox --sm-disable >"$WORK/window-manager.log" 2>&1 & ;;
    *) e2e_fail "no window manager named $manager is known here" ;;
  esac
  E2E_SERVER_PIDS+=($!)
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "${E2E_SERVER_PIDS[-1]}" 2>/dev/null || e2e_fail "$manager ended: $(cat "$WORK/window-manager.log")"
    ((SECONDS < deadline)) || e2e_fail "$manager did not start within ${E2E_TIMEOUT}s"
    sleep 0.05
  done
}

# e2e_start_window_log: records what happens to the top-level windows of DISPLAY in
# $WORK/windows.log (see tests/e2e/WindowLog.cpp), from now until the test ends.
e2e_start_window_log() {
  "$WINDOW_LOG" >"$WORK/windows.log" &
  WINDOW_LOG_PID=$!
  E2E_SERVER_PIDS+=("$WINDOW_LOG_PID")
  e2e_wait_for_log_line ready
}

# e2e_sync_window_log: once it returns, the log holds every event up to this moment.
e2e_sync_window_log() {
  local marks
  marks=$(grep -c '^synced$' "$WORK/windows.log" || true)
  kill -USR1 "$WINDOW_LOG_PID"
  e2e_wait_for_log_line synced $((marks + 1))
}

# e2e_wait_for_log_line LINE [COUNT]: waits until the window log holds LINE COUNT times.
e2e_wait_for_log_line() {
  local line=$1 count=${2:-1} deadline=$((SECONDS + E2E_TIMEOUT))
  until (($(grep -c "^$line\$" "$WORK/windows.log" || true) >= count)); do
    kill -0 "$WINDOW_LOG_PID" 2>/dev/null || e2e_fail "e2e-window-log ended"
    ((SECONDS < deadline)) || e2e_fail "e2e-window-log wrote no '$line'"
    sleep 0.02
  done
}

# Ends the private servers, window managers and window logs, the last started first.
e2e_stop_private_servers() {
  local i
  for ((i = ${#E2E_SERVER_PIDS[@]} - 1; i >= 0; --i)); do
    kill "${E2E_SERVER_PIDS[i]}" 2>/dev/null || true
    wait "${E2E_SERVER_PIDS[i]}" 2>/dev/null || true
  done
  E2E_SERVER_PIDS=()
}

# e2e_expected_picture NAME SCRIPT_TEXT: runs the headless runner on a script and leaves the
# picture its last `snap` wrote in $WORK/NAME.png.
e2e_expected_picture() {
  local name=$1 script=$2
  printf '%s\n' "$script" >"$WORK/$name.script"
  (cd "$WORK" && "$RUNNER" "$name.script" >/dev/null) || e2e_fail "the runner failed on $name.script"
  [[ -f "$WORK/$name.png" ]] || e2e_fail "the runner wrote no $name.png"
}

# e2e_start_game [ARGUMENT...]: starts the game in $WORK, output to $WORK/game.out and
# game.err; sets GAME_PID.
e2e_start_game() {
  (cd "$WORK" && exec "$PALETKI" "$@" >"$WORK/game.out" 2>"$WORK/game.err") &
  GAME_PID=$!
}

# Waits for the game's window; sets WINDOW and gives it the keyboard focus.
e2e_find_window() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  WINDOW=
  while [[ -z "$WINDOW" ]]; do
    e2e_game_running || e2e_fail "the game ended before its window appeared"
    ((SECONDS < deadline)) || e2e_fail "no game window after ${E2E_TIMEOUT}s"
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" --name '^Paletki$' 2>/dev/null | head -n 1 || true)
    [[ -n "$WINDOW" ]] || sleep 0.1
  done
  xdotool windowfocus --sync "$WINDOW"
}

# e2e_keys KEY...: real key presses (xdotool key names: Down, Return, Escape, F11, alt+Return, P).
e2e_keys() {
  xdotool windowfocus --sync "$WINDOW"
  xdotool key --delay "${E2E_KEY_DELAY:-20}" "$@"
}

# e2e_picture_rect WIDTH HEIGHT [whole]: the picture's rectangle (x y width height) inside a
# window of this size: the largest 4:3 area that fits, centred, to the nearest pixel along
# the side that does not limit it; with "whole" (paletki --integer-scale) the largest whole
# factor that fits, where one does.
e2e_picture_rect() {
  local width=$1 height=$2 scaling=${3:-fill} factor picture_width picture_height
  factor=$((width / 640 < height / 480 ? width / 640 : height / 480))
  if [[ $scaling == whole ]] && ((factor >= 1)); then
    picture_width=$((640 * factor))
    picture_height=$((480 * factor))
  elif ((width * 3 >= height * 4)); then
    picture_height=$height
    picture_width=$(((height * 8 + 3) / 6))
  else
    picture_width=$width
    picture_height=$(((width * 6 + 4) / 8))
  fi
  echo "$(((width - picture_width) / 2)) $(((height - picture_height) / 2)) $picture_width $picture_height"
}

# e2e_expected_window PICTURE.png WIDTH HEIGHT [whole] OUT.png: what a window of this size
# shows of the runner's PICTURE, computed here by ImageMagick: on black, at
# e2e_picture_rect's place; a whole multiple as squares, any other size sharply (the
# picture scaled up by the smallest whole factor that reaches the place, nearest-neighbour,
# then sampled bilinearly at each pixel's centre).
e2e_expected_window() {
  local picture=$1 width=$2 height=$3 scaling=$4 out=$5 x y w h
  read -r x y w h < <(e2e_picture_rect "$width" "$height" "$scaling")
  local up_x=$(((w + 639) / 640)) up_y=$(((h + 479) / 480))
  convert -size "${width}x${height}" xc:black \
    \( "$picture" -scale "$((640 * up_x))x$((480 * up_y))!" -interpolate Bilinear -interpolative-resize "${w}x${h}!" \) \
    -geometry "+$x+$y" -composite -depth 8 "png24:$out"
}

# e2e_wait_for_window EXPECTED.png: polls until the game's window, all of it, shows exactly
# this (within E2E_COLOUR_FUZZ, for the rounding of mixed pixels).
e2e_wait_for_window() {
  local expected=$1 deadline=$((SECONDS + E2E_TIMEOUT)) differing
  while :; do
    e2e_game_running || e2e_fail "the game ended while waiting for $(basename "$expected")"
    e2e_window_geometry
    e2e_screenshot "$WORK/screen.png"
    convert "$WORK/screen.png" -crop "${WINDOW_WIDTH}x${WINDOW_HEIGHT}+${WINDOW_X}+${WINDOW_Y}" +repage \
      "png24:$WORK/seen.png"
    differing=$(e2e_differing_pixels "$WORK/seen.png" "$expected")
    [[ "$differing" == 0 ]] && return 0
    ((SECONDS < deadline)) || e2e_fail "the window (${WINDOW_WIDTH}x${WINDOW_HEIGHT} at ${WINDOW_X},${WINDOW_Y}) never showed $(basename "$expected") ($differing pixels differ)"
    sleep 0.1
  done
}

# e2e_window_geometry: sets WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT (screen pixels).
e2e_window_geometry() {
  local info
  # A host may replace its window (say, for another renderer): then find the new one.
  info=$(xwininfo -id "$WINDOW" 2>/dev/null) || {
    e2e_find_window
    info=$(xwininfo -id "$WINDOW")
  }
  WINDOW_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WINDOW_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WINDOW_WIDTH=$(awk '/Width:/ {print $2}' <<<"$info")
  WINDOW_HEIGHT=$(awk '/Height:/ {print $2}' <<<"$info")
}

# e2e_wait_out_of_full_screen WIDTH HEIGHT WHAT: polls until the window is no longer the
# full screen of WIDTH x HEIGHT (after a switch to a window); WHAT names it on a failure.
e2e_wait_out_of_full_screen() {
  local width=$1 height=$2 what=$3 deadline=$((SECONDS + E2E_TIMEOUT))
  while e2e_window_geometry && [[ "$WINDOW_WIDTH $WINDOW_HEIGHT" == "$width $height" ]]; do
    ((SECONDS < deadline)) || e2e_fail "$what left the window in full screen"
    sleep 0.05
  done
}

# e2e_screenshot FILE: what the X server shows now, the whole screen, as PNG. (ImageMagick's
# own capture: xwd's mixes up the colours of a window with a colour map of its own on
# screens of 16 and 30 bits.)
e2e_screenshot() {
  import -silent -window root -depth 8 "png:$1"
}

# e2e_capture_picture FILE: the game's picture as seen on the screen, brought back to
# 640 x 480 (one sample per game pixel), as PNG; $WORK/screen.png keeps the whole screen.
e2e_capture_picture() {
  local x y width height
  e2e_window_geometry
  e2e_screenshot "$WORK/screen.png"
  read -r x y width height < <(e2e_picture_rect "$WINDOW_WIDTH" "$WINDOW_HEIGHT")
  PICTURE_X=$((WINDOW_X + x))
  PICTURE_Y=$((WINDOW_Y + y))
  PICTURE_WIDTH=$width
  PICTURE_HEIGHT=$height
  convert "$WORK/screen.png" -crop "${width}x${height}+${PICTURE_X}+${PICTURE_Y}" +repage \
    -sample 640x480! "png:$1"
}

# e2e_differing_pixels A.png B.png: how many pixels differ; by more than E2E_COLOUR_FUZZ
# (a percentage, 0 by default) where the screen cannot hold the palette's colours exactly.
e2e_differing_pixels() {
  compare -fuzz "${E2E_COLOUR_FUZZ:-0}%" -metric AE "$1" "$2" null: 2>&1 || true
}

# e2e_wait_for_picture EXPECTED.png: polls until the game shows exactly this picture.
e2e_wait_for_picture() {
  local expected=$1 deadline=$((SECONDS + E2E_TIMEOUT)) differing
  while :; do
    e2e_game_running || e2e_fail "the game ended while waiting for $(basename "$expected")"
    e2e_capture_picture "$WORK/seen.png"
    differing=$(e2e_differing_pixels "$WORK/seen.png" "$expected")
    [[ "$differing" == 0 ]] && return 0
    ((SECONDS < deadline)) || {
      echo "window $WINDOW at ${WINDOW_X},${WINDOW_Y} ${WINDOW_WIDTH}x${WINDOW_HEIGHT}; picture at ${PICTURE_X},${PICTURE_Y}" >&2
      e2e_fail "the screen never showed $(basename "$expected") ($differing pixels differ)"
    }
    sleep 0.1
  done
}

# Keeps the last capture, if any, for a look after a failure: beside the game in the build
# tree (or in $E2E_KEEP), named for the test, so runs of other checkouts never overwrite it.
e2e_keep_last_seen() {
  local kept
  [[ -n "${WORK:-}" && -f "$WORK/seen.png" && -n "${PALETKI:-}" ]] || return 0
  kept="${E2E_KEEP:-$(dirname "$PALETKI")}/$(basename "$0" .sh)-last-seen.png"
  cp "$WORK/seen.png" "$kept" 2>/dev/null && echo "last capture kept in $kept" >&2 || true
}

# e2e_pixels PICTURE.png X,Y...: the colours (RRGGBB) at these game pixels, one per line.
e2e_pixels() {
  local picture=$1 format=
  shift
  for point in "$@"; do format+="%[hex:p{$point}]\n"; done
  convert "$picture" -format "$format" info: | cut -c1-6
}

# e2e_wait_for_pixels COLOUR X,Y...: polls until every listed game pixel has this colour.
e2e_wait_for_pixels() {
  e2e_poll_pixels "became" "$@"
}

# e2e_wait_for_pixels_not COLOUR X,Y...: polls until no listed game pixel has this colour.
e2e_wait_for_pixels_not() {
  e2e_poll_pixels "left" "$@"
}

# e2e_poll_pixels became|left COLOUR X,Y...: the polling behind the two waits above.
e2e_poll_pixels() {
  local until=$1 colour=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  shift 2
  while :; do
    e2e_game_running || e2e_fail "the game ended while waiting until the pixels $* $until $colour"
    e2e_capture_picture "$WORK/seen.png"
    if [[ $until == became ]]; then
      e2e_pixels "$WORK/seen.png" "$@" | grep -qv "^$colour\$" || return 0
    else
      e2e_pixels "$WORK/seen.png" "$@" | grep -q "^$colour\$" || return 0
    fi
    ((SECONDS < deadline)) || e2e_fail "the pixels $* never all $until $colour"
    sleep 0.1
  done
}

# e2e_wait_for_exit: waits for the game to end; sets EXIT_CODE.
e2e_wait_for_exit() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while e2e_game_running; do
    ((SECONDS < deadline)) || e2e_fail "the game did not end within ${E2E_TIMEOUT}s"
    sleep 0.05
  done
  EXIT_CODE=0
  wait "$GAME_PID" || EXIT_CODE=$?
  GAME_PID=
}

# e2e_expect_exit CODE STDOUT_TEXT: the game ended with this code, printed exactly these
# bytes (write a line end as $'\n') and nothing on stderr: the game's own messages are all
# that may reach the terminal.
e2e_expect_exit() {
  local code=$1 text=$2
  e2e_wait_for_exit
  [[ "$EXIT_CODE" == "$code" ]] || e2e_fail "exit code $EXIT_CODE, expected $code"
  cmp -s <(printf '%s' "$text") "$WORK/game.out" ||
    e2e_fail "printed '$(cat -A "$WORK/game.out")', expected '$(printf '%s' "$text" | cat -A)'"
  [[ ! -s "$WORK/game.err" ]] || e2e_fail "printed on stderr: '$(head -c 2000 "$WORK/game.err" | cat -A)'"
}

# e2e_expect_no_display PROBLEM: the game could not show its picture: it ended with exit
# code 1 and the graphics library's error on stdout, as the game always did, and said why
# in one line on stderr: "paletki: PROBLEM: SDL: " and SDL's reason (PROBLEM names the
# display it tried).
e2e_expect_no_display() {
  local problem=$1 line
  e2e_wait_for_exit
  [[ "$EXIT_CODE" == 1 ]] || e2e_fail "exit code $EXIT_CODE, expected 1"
  cmp -s <(printf 'BGI Error: Graphics not initialized (use InitGraph)\n') "$WORK/game.out" ||
    e2e_fail "printed '$(cat -A "$WORK/game.out")', expected the graphics error"
  line=$(head -c 2000 "$WORK/game.err")
  [[ $(wc -l <"$WORK/game.err") == 1 && $line == "paletki: $problem: SDL: "?* ]] ||
    e2e_fail "printed on stderr '$(printf '%s' "$line" | cat -A)', expected 'paletki: $problem: SDL: ...'"
}
