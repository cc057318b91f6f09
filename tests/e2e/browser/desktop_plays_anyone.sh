#!/usr/bin/env bash
# The desktop and a page paired by the relay's queue: `paletki --play-anyone` takes its place
# first (and says it waits), then the page's "Graj z kimkolwiek"; the desktop, having waited
# longer, opens the room on the right side and prints its link, the page joins it on the
# left (page-guest.js --anyone), and they play to the first point with the same pictures.
# Before that, a desktop alone in the queue gives its place up on Ctrl+C, and ends with 0.
#
# Usage: bash desktop_plays_anyone.sh PATH_TO_paletki PATH_TO_paletki-script, with the browser
# tests' environment (PALETKI_WEB_SITE, NODE_PATH).
here=$(dirname "$0")
source "$here/../helpers.bash"
source "$here/../match_helpers.bash"
source "$here/../online_helpers.bash"
source "$here/desktop_page_helpers.bash"
e2e_setup "$@"
[[ -d "${PALETKI_WEB_SITE:-}" ]] || e2e_fail "PALETKI_WEB_SITE must name the web site"
e2e_private_server 1280x1024x24
online_start_relay --site "$PALETKI_WEB_SITE"

# Alone in the queue: waiting, then the place given up.
e2e_start_game --play-anyone "$RELAY_BASE/"
online_wait_for_line "$WORK/game.err" 'Czekam na przeciwnika… 0:00' "the desktop waiting"
kill -INT "$GAME_PID"
e2e_wait_for_exit
[[ "$EXIT_CODE" == 0 ]] || e2e_fail "the desktop ended with exit code $EXIT_CODE after Ctrl+C in the queue"
grep -qF 'the place in the queue given up' "$WORK/game.err" || e2e_fail "the desktop said: $(cat "$WORK/game.err")"

e2e_start_game --play-anyone "$RELAY_BASE/" --record-frames "$WORK/desktop.frames"
online_wait_for_line "$WORK/game.err" 'Czekam na przeciwnika' "the desktop waiting"
node "$here/page-guest.js" "$RELAY_BASE/" "$WORK" --anyone --point >"$WORK/page.out" 2>"$WORK/page.err" &
PAGE_PID=$!
E2E_SERVER_PIDS+=("$PAGE_PID")
online_wait_for_line "$WORK/game.out" '#room=' "the desktop's link, as the room's creator"
online_wait_for_line "$WORK/page.out" playing "the page in the room, on the left" 120
desktop_chooses_two_players
online_wait_for_line "$WORK/page.out" point "the page's first point" 240

# The same pictures: the page's hashes are the desktop's.
desktop_shows_the_pages_pictures
checkpoints=$PAGE_CHECKPOINTS
desktop_told_the_page_left
echo "PASS: the desktop and the page were paired by the queue and played to a point, $checkpoints checkpoints the same on both"
