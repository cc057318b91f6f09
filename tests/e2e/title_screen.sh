#!/usr/bin/env bash
# The real game in a real X server with real key events: its window named as its desktop
# entry names it (title and class); any key closes the title screen,
# Down three times moves the highlight to "KONIEC", and Enter ends the program with code 0.
# Before the Enter, the window must show the title screen as a player sees it: cyan
# buttons, red frames, the white highlight on "KONIEC", the white credit panels; and the
# whole picture must be the one the headless runner draws for the same keys.
#
# Usage: bash title_screen.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display

# The standard palette's colours that the title screen uses, as e2e_pixels gives them.
declare -A hex=([black]=000000 [cyan]=00AAAA [red]=AA0000 [white]=FFFFFF)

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

# True when every probe holds in $WORK/seen.png; prints those that do not.
probes_hold() {
  local probe name x y colour points=() names=() wanted=() seen holding=0 i=0
  for probe in "$@"; do
    read -r name x y colour <<<"$probe"
    names+=("$name ($x, $y)") points+=("$x,$y") wanted+=("$colour")
  done
  while read -r seen; do
    if [[ "$seen" != "${hex[${wanted[i]}]}" ]]; then
      echo "  ${names[i]}: $seen, wanted ${wanted[i]} (${hex[${wanted[i]}]})"
      holding=1
    fi
    i=$((i + 1))
  done < <(e2e_pixels "$WORK/seen.png" "${points[@]}")
  return "$holding"
}

# e2e_wait_for_pixels for probes of several colours: polls until all of them hold.
wait_for_probes() {
  local what=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  shift
  while :; do
    e2e_game_running || e2e_fail "the game ended while waiting for $what"
    e2e_capture_picture "$WORK/seen.png"
    probes_hold "$@" >/dev/null && return 0
    ((SECONDS < deadline)) || {
      echo "window $WINDOW at ${WINDOW_X},${WINDOW_Y} ${WINDOW_WIDTH}x${WINDOW_HEIGHT};" \
        "picture at ${PICTURE_X},${PICTURE_Y} ${PICTURE_WIDTH}x${PICTURE_HEIGHT}:" >&2
      probes_hold "$@" >&2 || true
      e2e_fail "no $what"
    }
    sleep 0.1
  done
}

e2e_expected_picture koniec $'press 0 Space\npress 100 Down Down Down\nsnap 200 koniec.png'

e2e_start_game
e2e_find_window
# The window by the desktop's names: its title the game's name, its class the one the
# desktop entry says it starts (StartupWMClass).
entry=$(dirname "$0")/../../programs/io.github.paletki.paletki.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ $(xprop -id "$WINDOW" WM_CLASS) == "WM_CLASS(STRING) = \"$class\", \"$class\"" ]] ||
  e2e_fail "the window's class: $(xprop -id "$WINDOW" WM_CLASS), the desktop entry's: $class"
[[ $(xprop -id "$WINDOW" _NET_WM_NAME) == "_NET_WM_NAME(UTF8_STRING) = \"$(sed -n 's/^Name=//p' "$entry")\"" ]] ||
  e2e_fail "the window's title: $(xprop -id "$WINDOW" _NET_WM_NAME)"
wait_for_probes "title screen" "${frame_probes[@]}" "${no_highlight[@]}"
e2e_keys space Down Down Down
wait_for_probes "highlight on KONIEC" "${frame_probes[@]}" "${highlight_on_koniec[@]}"
e2e_wait_for_picture "$WORK/koniec.png"
e2e_keys Return
e2e_expect_exit 0 ""
echo "PASS: title screen, highlight on KONIEC, exit code 0"
