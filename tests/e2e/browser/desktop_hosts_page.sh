#!/usr/bin/env bash
# The desktop game against a page: `paletki --host` opens a room on the real relay (which
# serves the site too) and prints its link; a headless Chromium opens the link and plays the
# left side (page-guest.js). Real keys on both: the desktop (xdotool) leaves the title screen
# and chooses "2 Graczy", the page serves and goes on after every point until the victory
# message, which its key closes; the desktop then chooses "KONIEC" and ends with 0. Both
# sides' picture hashes agree checkpoint for checkpoint, the page's timeline is the start of
# the desktop's recording, and the runner's replay of that recording gives the same hashes.
#
# Usage: bash desktop_hosts_page.sh PATH_TO_paletki PATH_TO_paletki-script, with the browser
# tests' environment (PALETKI_WEB_SITE, PALETKI_ONLINE_REPLAY, NODE_PATH).
here=$(dirname "$0")
source "$here/../helpers.bash"
source "$here/../match_helpers.bash"
source "$here/../online_helpers.bash"
source "$here/desktop_page_helpers.bash"
e2e_setup "$@"
[[ -d "${PALETKI_WEB_SITE:-}" && -x "${PALETKI_ONLINE_REPLAY:-}" ]] ||
  e2e_fail "PALETKI_WEB_SITE and PALETKI_ONLINE_REPLAY must name the web site and paletki-online-replay"
e2e_private_server 1280x1024x24
online_start_relay --site "$PALETKI_WEB_SITE"
e2e_start_game --host "$RELAY_BASE/" --record "$WORK/desktop.rec" --record-frames "$WORK/desktop.frames"
online_wait_for_line "$WORK/game.out" '#room=' "the desktop's link"
link=$(head -n 1 "$WORK/game.out")

node "$here/page-guest.js" "$link" "$WORK" >"$WORK/page.out" 2>"$WORK/page.err" &
PAGE_PID=$!
E2E_SERVER_PIDS+=("$PAGE_PID")
online_wait_for_line "$WORK/page.out" playing "the page in the room" 120
desktop_chooses_two_players
online_wait_for_line "$WORK/page.out" victory "the page's victory message" 240
online_wait_for_line "$WORK/page.out" title "the page's title screen after the match"
WINDOW=$(online_window "$GAME_PID")
match_wait_for_title
e2e_keys space Down Down Down Return
e2e_wait_for_exit
[[ "$EXIT_CODE" == 0 ]] || e2e_fail "the desktop ended with exit code $EXIT_CODE after KONIEC"
[[ "$(cat "$WORK/game.out")" == "$link" ]] || e2e_fail "the desktop printed '$(cat -A "$WORK/game.out")'"
touch "$WORK/finish"
online_wait_for_exit "$PAGE_PID" 0 "the page's side ($(cat "$WORK/page.err"))"

# The same pictures: the page's hashes are the desktop's up to where the page stopped
# counting, and the runner's replay of the desktop's recording gives the desktop's.
sed 's/^frame //' "$WORK/desktop.frames" >"$WORK/desktop.pictures"
checkpoints=$(wc -l <"$WORK/page.pictures")
((checkpoints > 150)) || e2e_fail "only $checkpoints checkpoints on the page"
head -n "$checkpoints" "$WORK/desktop.pictures" | cmp -s - "$WORK/page.pictures" ||
  e2e_fail "the page's pictures differ from the desktop's: $(diff <(head -n "$checkpoints" "$WORK/desktop.pictures") "$WORK/page.pictures" | head -n 4)"
head -c "$(wc -c <"$WORK/page.timeline")" "$WORK/desktop.rec" | cmp -s - "$WORK/page.timeline" ||
  e2e_fail "the page's timeline is not the start of the desktop's recording"
"$PALETKI_ONLINE_REPLAY" "$WORK/desktop.rec" >"$WORK/replay.pictures" || e2e_fail "the replay failed"
cmp -s "$WORK/replay.pictures" "$WORK/desktop.pictures" ||
  e2e_fail "the replay's pictures differ from the desktop's: $(diff "$WORK/replay.pictures" "$WORK/desktop.pictures" | head -n 4)"
echo "PASS: the desktop and the page played a whole match, $checkpoints checkpoints the same on both, and in the replay"
