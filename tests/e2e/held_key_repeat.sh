#!/usr/bin/env bash
# A key held down with real key events moves the paddle at the PC's own repeat rate (the
# first repeat 500 ms after the press, then 10.9 a second), not at the X server's (660 ms,
# then 25 a second on a bare server): the paddle's steps are counted over a measured hold.
#
# In a match against the computer the person's paddle moves whichever way the ball goes;
# each keystroke of Down moves it 5 rows, from rows 130 to 180 at the serve down to the
# court's floor after 19 steps. The hold lasts about 1.2 s and is measured around the key
# events, so a busy machine only makes it longer, and the expected count follows from it.
#
# Usage: bash held_key_repeat.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
e2e_setup "$@"
e2e_own_display

readonly PADDLE_COLUMN=570 MAGENTA=AA00AA

# The rows of the person's paddle in the last capture: "TOP BOTTOM", or nothing.
paddle_rows() {
  convert "$WORK/seen.png" -crop "1x230+$PADDLE_COLUMN+50" +repage txt:- |
    awk -F'[,: ]+' -v colour="#$MAGENTA" 'index($0, colour) { if (top == "") top = $2; bottom = $2 }
      END { if (top != "") print top + 50, bottom + 50 }'
}

# Keystrokes of a key held for $1 ms: the press, and the repeats sent before the release,
# at the PC's rate ($2 = first repeat after, ms; $3 = repeats a second); at most 19 steps.
steps_for_hold() {
  awk -v hold="$1" -v delay="$2" -v rate="$3" 'BEGIN {
    steps = 1
    if (hold >= delay) steps += 1 + int((hold - delay) * rate / 1000)
    print (steps > 19 ? 19 : steps) }'
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start_game
e2e_find_window
match_wait_for_title
e2e_keys space Down Down Return
e2e_wait_for_pixels "$MATCH_CYAN" 391,301 # the level menu
e2e_keys Down Return                       # "Poziom 1"
e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
e2e_capture_picture "$WORK/seen.png"
[[ "$(paddle_rows)" == "130 180" ]] || e2e_fail "the paddle is at rows '$(paddle_rows)' before the serve"

e2e_keys Return
xdotool windowfocus --sync "$WINDOW"
before_down=$(now_ms)
xdotool keydown Down
after_down=$(now_ms)
sleep 1.2
before_up=$(now_ms)
xdotool keyup Down
after_up=$(now_ms)

# The paddle stands still once the last keystroke is handled.
deadline=$((SECONDS + E2E_TIMEOUT))
previous=
while :; do
  e2e_game_running || e2e_fail "the game ended during the hold"
  e2e_capture_picture "$WORK/seen.png"
  rows=$(paddle_rows)
  [[ -n "$rows" && "$rows" == "$previous" ]] && break
  previous=$rows
  ((SECONDS < deadline)) || e2e_fail "the paddle never stood still"
  sleep 0.2
done
read -r top bottom <<<"$rows"
((bottom - top == 50)) || e2e_fail "the paddle is not whole: rows $top to $bottom"
steps=$(((top - 130) / 5))

# The key was down at least from the end of the keydown call to the start of the keyup
# call, and at most from the start of the one to the end of the other. The game hears of
# each event a little later, the more so on a busy machine: up to one repeat's period
# (92 ms) either way is allowed for that, which still keeps the PC's count well apart from
# the X server's.
delivery=92
shortest=$((before_up - after_down - delivery))
longest=$((after_up - before_down + delivery))
fewest=$(steps_for_hold "$shortest" 500 10.9)
most=$(steps_for_hold "$longest" 500 10.9)
desktop=$(steps_for_hold "$((before_up - after_down))" 660 25)
echo "held for ${shortest}-${longest} ms: $steps steps; the PC's rate gives $fewest-$most, the X server's at least $desktop"
((most < 19)) || e2e_fail "the hold lasted too long to count (${longest} ms): is the machine very busy?"
((most < desktop)) || e2e_fail "the hold (${shortest}-${longest} ms) cannot tell the PC's rate from the X server's"
((steps >= fewest && steps <= most)) || e2e_fail "$steps steps, expected $fewest to $most at the PC's rate"

kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS"
