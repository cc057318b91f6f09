# Helpers for the end-to-end tests of whole matches, on top of helpers.bash: the title
# screen, the court, the point marks and the victory screen as seen in screenshots.

readonly MATCH_CYAN=00AAAA MATCH_BLUE=0000AA MATCH_BLACK=000000  # as e2e_pixels writes them

# Places on the ring of radius 3 of each point mark: the left side's five, then the right's.
readonly MATCH_LEFT_MARKS=(60,330 77,330 94,330 111,330 128,330)
readonly MATCH_RIGHT_MARKS=(586,330 569,330 552,330 535,330 518,330)

match_wait_for_title() {
  e2e_wait_for_pixels "$MATCH_CYAN" 271,51 261,151 379,279
}

# The number of point marks of one side in the last capture ($WORK/seen.png).
match_marks() {
  e2e_pixels "$WORK/seen.png" "$@" | grep -vc "^$MATCH_BLACK\$" || true
}

readonly MATCH_BALL=5555FF  # the ball's light blue

# The ball's pixels on the court in a capture.
match_ball_pixels() {
  convert "$1" -crop 511x221+65+55 +repage -fill black +opaque "#$MATCH_BALL" -fill white -opaque "#$MATCH_BALL" \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# What the game does instead of scoring, for the failure message: two captures half a second
# apart tell a rally going on from a court that waits for its serve or a frozen picture; and
# who has the keyboard, should keys have gone elsewhere.
match_why_no_point() {
  local ball changed focus windows
  e2e_capture_picture "$WORK/court-before.png"
  sleep 0.5
  e2e_capture_picture "$WORK/seen.png"
  ball=$(match_ball_pixels "$WORK/seen.png")
  changed=$(e2e_differing_pixels "$WORK/court-before.png" "$WORK/seen.png")
  if [[ "$changed" != 0 ]]; then
    echo -n "the rally still goes on ($changed pixels changed in 0.5 s)"
  elif [[ "$ball" == 0 ]]; then
    echo -n "the court waits for its serve with no ball: the keys sent after the last point did not all reach the game"
  else
    echo -n "the picture has not changed in 0.5 s with the ball on the court: the game or its presents stalled"
  fi
  focus=$(xdotool getwindowfocus 2>/dev/null || echo none)
  windows=$(xdotool search --onlyvisible --name '^Paletki$' 2>/dev/null | wc -l)
  echo "; keyboard focus on window $focus, the game's window is $WINDOW; $windows game windows on $DISPLAY"
}

# Serves, then waits for each point and goes on with Space and Enter, until a side has
# five marks; then Space leads to the victory screen.
match_play_to_five_points() {
  local left=0 right=0 points=0 deadline
  e2e_wait_for_pixels "$MATCH_BLUE" 45,35 595,295
  e2e_keys Return
  while ((left < 5 && right < 5)); do
    deadline=$((SECONDS + E2E_TIMEOUT))
    while :; do
      e2e_game_running || e2e_fail "the game ended during a rally"
      e2e_capture_picture "$WORK/seen.png"
      left=$(match_marks "${MATCH_LEFT_MARKS[@]}")
      right=$(match_marks "${MATCH_RIGHT_MARKS[@]}")
      ((left + right > points)) && break
      ((SECONDS < deadline)) || e2e_fail "no point within ${E2E_TIMEOUT}s (score $left:$right); $(match_why_no_point)"
      sleep 0.2
    done
    ((left + right == points + 1)) || e2e_fail "more than one point in a rally ($left:$right)"
    points=$((left + right))
    echo "point: $left:$right"
    if ((left < 5 && right < 5)); then e2e_keys space Return; fi
  done
  e2e_keys space
}

# The grid of discs fills the screen, then the screen is cleared for the message: waits for
# a disc in the first row and then for its place to be black again with the court gone.
match_close_victory_and_quit() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) seen
  while :; do
    e2e_capture_picture "$WORK/seen.png"
    seen=$(e2e_pixels "$WORK/seen.png" 10,11)
    [[ "$seen" != "$MATCH_BLACK" ]] && break
    ((SECONDS < deadline)) || e2e_fail "no victory grid"
    sleep 0.05
  done
  e2e_wait_for_pixels "$MATCH_BLACK" 10,11 45,35 595,295 10,471 630,11
  e2e_capture_picture "$WORK/seen.png"
  # The winner's message is written in one of the grid's colours, never black.
  [[ $(convert "$WORK/seen.png" -crop 200x40+225+195 +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:) != 0 ]] ||
    e2e_fail "no winner's message"
  e2e_keys space
  match_wait_for_title
  e2e_keys space Down Down Down Return
  e2e_expect_exit 0 ""
}
