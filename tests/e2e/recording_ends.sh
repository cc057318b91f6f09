#!/usr/bin/env bash
# However the game ends, its recording (--record) is a whole script that the runner plays:
# the game's own ends (KONIEC, Ctrl-Break as SIGINT), and the others, which the recording
# marks with an end line (SIGTERM, the window closed, the X server gone). A recording that
# cannot be written stops the game before it starts; a disk that fills up stops the
# recording with one message and the game goes on. A recording of a newer format, or no
# recording at all, is refused by --replay as the runner refuses it.
#
# Usage: bash recording_ends.sh PATH_TO_paletki PATH_TO_paletki-script (on X servers of its own).
source "$(dirname "$0")/helpers.bash"
source "$(dirname "$0")/match_helpers.bash"
source "$(dirname "$0")/../../tools/private-xvfb.bash"
e2e_setup "$@"
e2e_private_server 1024x768x24

# recorded_game HOW: a game recorded into game.script, on the title screen and in the menu,
# with Down pressed there, ended by HOW.
recorded_game() {
  local how=$1
  e2e_start_game --record game.script
  e2e_find_window
  match_wait_for_title
  e2e_keys space Down
  e2e_wait_for_pixels FFFFFF 262,152 378,178  # the highlight on "2 Graczy"
  "$how"
}

# expect_recording LAST_LINE_PATTERN EXIT_CODE WHAT: the recording's last line matches, every
# line of it is a script's, and the runner plays it to EXIT_CODE.
expect_recording() {
  local pattern=$1 code=$2 what=$3 rc=0 last
  last=$(tail -n 1 "$WORK/game.script")
  [[ $last =~ $pattern ]] || e2e_fail "$what: the recording ends with '$last'"
  [[ $(tail -c 1 "$WORK/game.script" | od -An -c | tr -d ' ') == '\n' ]] || e2e_fail "$what: a half line at the end"
  (cd "$WORK" && "$RUNNER" game.script >"$WORK/replay.out" 2>"$WORK/replay.err") || rc=$?
  [[ $rc == "$code" ]] || e2e_fail "$what: the runner ended with $rc, not $code: $(cat "$WORK/replay.err")"
  echo "PASS: $what: $(wc -l <"$WORK/game.script") lines, the last '$last'"
}

koniec() {
  e2e_keys Down Down Return
  e2e_expect_exit 0 ""
}
sigint() {
  kill -INT "$GAME_PID"
  e2e_expect_exit 255 $'^C\n'
}
sigterm() {
  kill -TERM "$GAME_PID"
  e2e_expect_exit 0 ""
}
close_window() {
  "$CLOSE_WINDOW" "$WINDOW"
  e2e_expect_exit 0 ""
}

recorded_game koniec
expect_recording '^key [0-9]+ 13$' 0 "KONIEC"
recorded_game sigint
expect_recording '^break [0-9]+$' 255 "SIGINT"
recorded_game sigterm
expect_recording '^end [0-9]+$' 0 "SIGTERM"
recorded_game close_window
expect_recording '^end [0-9]+$' 0 "the window closed"

# The X server goes away: Xlib ends the program, and the recording its end line.
x_server_gone() {
  kill -KILL "$PRIVATE_XVFB_PID"
  wait "$PRIVATE_XVFB_PID" 2>/dev/null || true
  E2E_TIMEOUT=30 e2e_wait_for_exit
  ((EXIT_CODE != 0)) || e2e_fail "exit code 0 when the X server went away"
}
start_private_xvfb "$WORK/xvfb-gone.log" 1024x768x24 || e2e_fail "the private X server did not start"
DISPLAY=$PRIVATE_DISPLAY recorded_game x_server_gone
forget_private_xvfb
expect_recording '^end [0-9]+$' 0 "the X server gone"

# A full disk: one message, and the game plays on to KONIEC.
e2e_start_game --record /dev/full
e2e_find_window
match_wait_for_title
e2e_keys space Down Down Down Return
e2e_wait_for_exit
[[ $EXIT_CODE == 0 ]] || e2e_fail "a full disk: exit code $EXIT_CODE"
[[ $(cat "$WORK/game.err") == "paletki: cannot write the recording /dev/full: No space left on device; it stops here, the game goes on" ]] ||
  e2e_fail "a full disk: stderr '$(cat -A "$WORK/game.err")'"
echo "PASS: a full disk"

# A recording that cannot be written: no window, exit code 2.
e2e_start_game --record "$WORK/no/such/folder/game.script"
e2e_wait_for_exit
[[ $EXIT_CODE == 2 ]] || e2e_fail "an unwritable recording: exit code $EXIT_CODE"
[[ $(cat "$WORK/game.err") == "paletki: cannot write the recording $WORK/no/such/folder/game.script: No such file or directory" ]] ||
  e2e_fail "an unwritable recording: stderr '$(cat -A "$WORK/game.err")'"
echo "PASS: an unwritable recording"

# Recordings --replay refuses, with the runner's messages and exit code: of a newer format,
# not a script, cut short inside a line, larger than any script, edited into nonsense.
printf 'format 2\nclock 10:00:00.000\nkey 100 13\n' >"$WORK/newer.script"
printf '\x89PNG\r\n' >"$WORK/picture.script"
printf 'format 1\nclock 10:00:00.000\nkey 100 13\nkey 123' >"$WORK/cut.script"
head -c $((65 << 20)) /dev/zero | tr '\0' '#' >"$WORK/huge.script"
printf 'format 1\nclock 10:00:00.000\nkey 900 13\nkey 100 32\n' >"$WORK/edited.script"
for refused in newer.script picture.script cut.script huge.script edited.script; do
  e2e_start_game --replay "$refused"
  e2e_wait_for_exit
  [[ $EXIT_CODE == 2 ]] || e2e_fail "--replay $refused: exit code $EXIT_CODE"
  (cd "$WORK" && "$RUNNER" "$refused" 2>"$WORK/runner.err") && e2e_fail "the runner played $refused"
  cmp -s "$WORK/game.err" "$WORK/runner.err" ||
    e2e_fail "--replay $refused said '$(cat "$WORK/game.err")', the runner '$(cat "$WORK/runner.err")'"
  echo "PASS: --replay $refused refused: $(cat "$WORK/game.err")"
done
echo "PASS"
