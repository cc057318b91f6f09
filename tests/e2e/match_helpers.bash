# Helpers for the end-to-end tests of whole matches, on top of helpers.bash: the title
# screen, the court, the point marks and the victory screen as seen in screenshots.

readonly MATCH_CYAN=00AAAA MATCH_BLUE=0000AA MATCH_BLACK=000000  # as e2e_pixels writes them

# The point marks' centres on row 330, the first point's first: the left side's white marks
# and the right side's red ones. A mark is the circles of radius 1 to 7 around its centre.
readonly MATCH_LEFT_MARK_COLUMNS=(57 74 91 108 125) MATCH_RIGHT_MARK_COLUMNS=(583 566 549 532 515)
readonly MATCH_WHITE=FFFFFF MATCH_RED=AA0000

match_wait_for_title() {
  e2e_wait_for_pixels "$MATCH_CYAN" 271,51 261,151 379,279
}

# match_marks left|right: the number of point marks of that side in the last capture
# ($WORK/seen.png). A mark counts when the four points of its circle of radius 3 straight
# left of, right of, above and below its centre all have the side's colour, and the marks
# before it count: the star field stays on the screen where the marks go, and any one pixel
# of a mark's place may hold a star of any colour but white.
match_marks() {
  local columns colour points=() seen marks=0 mark x
  if [[ $1 == left ]]; then
    columns=("${MATCH_LEFT_MARK_COLUMNS[@]}") colour=$MATCH_WHITE
  else
    columns=("${MATCH_RIGHT_MARK_COLUMNS[@]}") colour=$MATCH_RED
  fi
  for x in "${columns[@]}"; do points+=("$((x - 3)),330" "$((x + 3)),330" "$x,327" "$x,333"); done
  seen=$(e2e_pixels "$WORK/seen.png" "${points[@]}" | paste -sd ' ')
  for ((mark = 0; mark < 5; ++mark)); do
    [[ $(cut -d ' ' -f $((4 * mark + 1))-$((4 * mark + 4)) <<<"$seen") == "$colour $colour $colour $colour" ]] || break
    marks=$((mark + 1))
  done
  echo "$marks"
}

readonly MATCH_BALL=5555FF  # the ball's light blue

# The ball's pixels on the court in a capture.
match_ball_pixels() {
  convert "$1" -crop 511x221+65+55 +repage -fill black +opaque "#$MATCH_BALL" -fill white -opaque "#$MATCH_BALL" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# What the screen shows when a wait ends in failure: two captures half a second apart tell
# a picture that moves from one that stands; and who has the keyboard.
match_screen_report() {
  local changed focus windows
  e2e_capture_picture "$WORK/court-before.png"
  sleep 0.5
  e2e_capture_picture "$WORK/seen.png"
  changed=$(e2e_differing_pixels "$WORK/court-before.png" "$WORK/seen.png")
  if [[ "$changed" != 0 ]]; then
    echo -n "the picture moves ($changed pixels changed in 0.5 s)"
  else
    echo -n "the picture has not changed in 0.5 s (ball pixels on the court: $(match_ball_pixels "$WORK/seen.png"))"
  fi
  focus=$(xdotool getwindowfocus 2>/dev/null || echo none)
  windows=$(xdotool search --onlyvisible --name '^Paletki$' 2>/dev/null | wc -l)
  echo "; keyboard focus on window $focus, the game's window is $WINDOW; $windows game windows on $DISPLAY"
}

# True when the last capture shows the ball on the court: a rally under way, or the ball
# where the point left it; none while the court waits for its serve.
match_ball_on_court() {
  [[ $(match_ball_pixels "$WORK/seen.png") != 0 ]]
}
match_no_ball_on_court() {
  ! match_ball_on_court
}

# match_key_taken KEY CONDITION WHAT: types KEY and polls until CONDITION (a command on the
# last capture) holds: the picture that says the game took the key, so that the next key
# never meets an earlier state of the game. A key the game never takes is a fault of the
# host: the test fails, and the key is not typed again.
match_key_taken() {
  local key=$1 condition=$2 what=$3 deadline=$((SECONDS + E2E_TIMEOUT))
  e2e_keys "$key"
  while :; do
    e2e_game_running || e2e_fail "the game ended while waiting for $what"
    e2e_capture_picture "$WORK/seen.png"
    "$condition" && return 0
    ((SECONDS < deadline)) || e2e_fail "no $what within ${E2E_TIMEOUT}s of typing $key; $(match_screen_report)"
    sleep 0.1
  done
}

# Serves (Enter: the ball comes on the court), waits for the point, and goes on after it
# (Space: the court is painted afresh, without the ball); sets MATCH_LEFT and MATCH_RIGHT.
match_play_point() {
  local points=$((MATCH_LEFT + MATCH_RIGHT)) deadline
  match_key_taken Return match_ball_on_court "serve"
  deadline=$((SECONDS + E2E_TIMEOUT))
  while :; do
    e2e_game_running || e2e_fail "the game ended during a rally"
    e2e_capture_picture "$WORK/seen.png"
    MATCH_LEFT=$(match_marks left)
    MATCH_RIGHT=$(match_marks right)
    ((MATCH_LEFT + MATCH_RIGHT > points)) && break
    ((SECONDS < deadline)) || e2e_fail "no point within ${E2E_TIMEOUT}s (score $MATCH_LEFT:$MATCH_RIGHT); $(match_screen_report)"
    sleep 0.2
  done
  ((MATCH_LEFT + MATCH_RIGHT == points + 1)) || e2e_fail "more than one point in a rally ($MATCH_LEFT:$MATCH_RIGHT)"
  echo "point: $MATCH_LEFT:$MATCH_RIGHT"
}

# Waits for a match's court, the score 0:0.
match_wait_for_court() {
  MATCH_LEFT=0 MATCH_RIGHT=0
  e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
}

# Plays rallies from the first serve until a side has five points; Space then leads to the
# victory screen.
match_play_to_five_points() {
  match_wait_for_court
  while :; do
    match_play_point
    ((MATCH_LEFT < 5 && MATCH_RIGHT < 5)) || break
    match_key_taken space match_no_ball_on_court "court ready for the next serve"
  done
  e2e_keys space
}

# match_close_victory_and_quit winner|none: the grid of discs fills the screen, then the
# screen is cleared for the message: waits for a disc in the first row and then for its
# place to be black again with the court gone. The winner's message is written in one of
# the grid's colours, never black; a match ended by Escape before five points has none.
# Then Space, the title screen, and "KONIEC".
match_close_victory_and_quit() {
  local message=$1 deadline=$((SECONDS + E2E_TIMEOUT)) seen brightest
  while :; do
    e2e_capture_picture "$WORK/seen.png"
    seen=$(e2e_pixels "$WORK/seen.png" 10,11)
    [[ "$seen" != "$MATCH_BLACK" ]] && break
    ((SECONDS < deadline)) || e2e_fail "no victory grid"
    sleep 0.05
  done
  e2e_wait_for_pixels "$MATCH_BLACK" 10,11 45,35 595,295 10,471 630,11
  e2e_capture_picture "$WORK/seen.png"
  brightest=$(convert "$WORK/seen.png" -crop 200x40+225+195 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  if [[ $message == winner ]]; then
    [[ $brightest != 0 ]] || e2e_fail "no winner's message"
  else
    [[ $brightest == 0 ]] || e2e_fail "a winner's message after a match that nobody won"
  fi
  e2e_keys space
  match_wait_for_title
  e2e_keys space Down Down Down Return
  e2e_expect_exit 0 ""
}
