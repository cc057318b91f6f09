# What the tests of the desktop game in a room with a page (page-guest.js) share: the
# desktop, its room started, choosing "2 Graczy" with real keys; and the page's picture
# hashes checked against the desktop's. Sourced after helpers.bash, match_helpers.bash and
# online_helpers.bash; GAME_PID is the desktop game.

# desktop_chooses_two_players: once the room has started (the delay in the window's title),
# the desktop leaves the title screen and chooses "2 Graczy".
desktop_chooses_two_players() {
  WINDOW=$(online_window "$GAME_PID")
  online_wait_for_title "$WINDOW" 'Opóźnienie klawiszy: '
  match_wait_for_title
  e2e_keys space Down Return
}

# desktop_shows_the_pages_pictures: the page's hashes ($WORK/page.pictures) are the
# desktop's (its --record-frames, $WORK/desktop.frames), once the desktop has shown as many.
desktop_shows_the_pages_pictures() {
  local checkpoints deadline
  checkpoints=$(wc -l <"$WORK/page.pictures")
  ((checkpoints > 20)) || e2e_fail "only $checkpoints checkpoints on the page"
  deadline=$((SECONDS + E2E_TIMEOUT))
  until (($(wc -l <"$WORK/desktop.frames") >= checkpoints)); do
    ((SECONDS < deadline)) || e2e_fail "the desktop showed $(wc -l <"$WORK/desktop.frames") of the page's $checkpoints checkpoints"
    sleep 0.1
  done
  sed 's/^frame //' "$WORK/desktop.frames" | head -n "$checkpoints" | cmp -s - "$WORK/page.pictures" ||
    e2e_fail "the page's pictures differ from the desktop's: $(diff <(sed 's/^frame //' "$WORK/desktop.frames" | head -n "$checkpoints") "$WORK/page.pictures" | head -n 4)"
  PAGE_CHECKPOINTS=$checkpoints
}

# desktop_told_the_page_left: the page's side finishes ($WORK/finish) and its browser
# closes, so its player leaves (the page says so on leaving); the desktop is told at once,
# and its game, standing on the ended room's last picture, ends with 3 at SIGTERM, as a key
# or closing the window does.
desktop_told_the_page_left() {
  touch "$WORK/finish"
  online_wait_for_exit "$PAGE_PID" 0 "the page's side ($(cat "$WORK/page.err"))"
  online_wait_for_line "$WORK/game.err" "Drugi gracz wyszedł z gry." "the desktop told the page's player left" 30
  kill -TERM "$GAME_PID"
  e2e_wait_for_exit
  [[ "$EXIT_CODE" == 3 ]] || e2e_fail "the desktop ended with exit code $EXIT_CODE after SIGTERM"
}
