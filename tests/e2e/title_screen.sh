#!/usr/bin/env bash
# The real game in a real X server with real key events: any key closes the title screen,
# Down three times moves the highlight to "KONIEC", and Enter ends the program with code 0.
# Before the Enter, a screenshot of the window must show the title screen as a player sees
# it: cyan buttons, red frames, the white highlight on "KONIEC", the white credit panels.
#
# Usage: bash title_screen.sh PATH_TO_paletki [PATH_TO_paletki-script]; DISPLAY must name a
# running X server.
set -euo pipefail

game=$(realpath "${1:?usage: title_screen.sh PATH_TO_paletki [PATH_TO_paletki-script]}")
[[ -n "${DISPLAY:-}" ]] || { echo "DISPLAY is not set" >&2; exit 1; }
for tool in xdotool xwininfo xwd convert od; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/game.log" ]] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}

# Generous limits: they only stop a test that would otherwise hang, never judge speed.
readonly patience_seconds=60

# The game's window. The host may replace its first window as it goes full screen, so
# it is looked up again for every screenshot.
window=""
find_window() {
  window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^paletki$' 2>/dev/null | tail -1 || true)
  [[ -n "$window" ]]
}

# The picture's place in the window: the largest whole factor of 640 x 480 that fits,
# centred.
picture_x=0 picture_y=0 picture_width=0 picture_height=0 window_width=0
measure_window() {
  local info width height factor
  info=$(xwininfo -id "$window" 2>/dev/null) || return 1
  width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  factor=$((width / 640 < height / 480 ? width / 640 : height / 480))
  if ((factor > 0)); then
    picture_width=$((640 * factor)) picture_height=$((480 * factor))
  else
    fail "the window is $width x $height, smaller than the picture: its one-pixel frames cannot be seen"
  fi
  picture_x=$(((width - picture_width) / 2)) picture_y=$(((height - picture_height) / 2))
  window_width=$width
}

# Takes a screenshot of the window as raw RGB bytes.
screenshot() {
  find_window && measure_window || return 1
  xwd -id "$window" -silent >"$work/shot.xwd" 2>/dev/null || return 1
  convert "$work/shot.xwd" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || return 1
}

# The colour at game pixel (x, y) of the last screenshot, as "r g b": the middle of the
# window pixels that show it.
colour_at() {
  local x=$1 y=$2 window_x window_y
  window_x=$((picture_x + (2 * x + 1) * picture_width / 1280))
  window_y=$((picture_y + (2 * y + 1) * picture_height / 960))
  od -An -tu1 -v -j $(((window_y * window_width + window_x) * 3)) -N3 "$work/shot.rgb" | xargs
}

# The standard palette's colours that the title screen uses.
declare -A rgb=([black]="0 0 0" [cyan]="0 170 170" [red]="170 0 0" [white]="255 255 255")

# Probes: name x y colour, at places no text touches.
frame_probes=(
  "MENU-box 271 51 cyan" "MENU-frame 268 48 white" "MENU-inner-frame 371 91 white"
  "2-Graczy 261 151 cyan" "2-Graczy-corner 379 179 cyan" "2-Graczy-frame 258 148 red"
  "Vs-Komputer 261 201 cyan" "Vs-Komputer-frame 259 231 red"
  "KONIEC-inner-frame 259 249 red" "KONIEC-outer-frame 382 282 red"
  "left-panel 51 71 white" "left-panel-foot 99 449 white" "left-panel-frame 48 68 red"
  "right-panel 521 71 white" "right-panel-foot 569 449 white" "right-panel-frame 572 452 red"
  "empty-slot 320 115 black" "background 200 400 black" "background-right 450 200 black"
)
no_highlight=("KONIEC 261 251 cyan" "KONIEC-corner 379 279 cyan")
highlight_on_koniec=("KONIEC-highlight 261 251 white" "KONIEC-highlight-corner 379 279 white")

# True when every probe holds in the last screenshot; prints those that do not.
probes_hold() {
  local probe name x y colour actual holding=0
  for probe in "$@"; do
    read -r name x y colour <<<"$probe"
    actual=$(colour_at "$x" "$y")
    if [[ "$actual" != "${rgb[$colour]}" ]]; then
      echo "  $name ($x, $y): $actual, wanted $colour (${rgb[$colour]})"
      holding=1
    fi
  done
  return "$holding"
}

# Screenshots until the probes all hold or patience runs out; then says what differs.
wait_for_picture() {
  local what=$1 deadline=$((SECONDS + patience_seconds))
  shift
  while ((SECONDS < deadline)); do
    if screenshot && probes_hold "$@" >/dev/null; then return 0; fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.2
  done
  echo "window ${window_width} wide, picture at ($picture_x, $picture_y), $picture_width x $picture_height:" >&2
  probes_hold "$@" >&2 || true
  convert "$work/shot.xwd" "${TMPDIR:-/tmp}/title_screen-last-seen.png" 2>/dev/null &&
    echo "the last screenshot is ${TMPDIR:-/tmp}/title_screen-last-seen.png" >&2
  fail "no $what"
}

press() {
  xdotool key --clearmodifiers "$1"
  sleep 0.1
}

cd "$work"
"$game" >"$work/game.log" 2>&1 &
game_pid=$!

deadline=$((SECONDS + patience_seconds))
until find_window; do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
  ((SECONDS < deadline)) || fail "no window named paletki appeared"
  sleep 0.2
done

wait_for_picture "title screen" "${frame_probes[@]}" "${no_highlight[@]}"

# Keys go to the focused window; without a window manager, focus it ourselves.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 10 10 2>/dev/null || true
press space
press Down
press Down
press Down
wait_for_picture "highlight on KONIEC" "${frame_probes[@]}" "${highlight_on_koniec[@]}"

press Return
deadline=$((SECONDS + patience_seconds))
while kill -0 "$game_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Enter on KONIEC"
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "exit code $status, wanted 0"
echo "PASS: title screen, highlight on KONIEC, exit code 0"
