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
      ((SECONDS < deadline)) || e2e_fail "no point within ${E2E_TIMEOUT}s (score $left:$right)"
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
