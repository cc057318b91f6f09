#!/usr/bin/env bash
# A reader that closed its end of stdout does not change the exit code: the game and the
# runner end with their own codes (1 without a display, 255 after Ctrl-Break, 0 and 2 of
# the runner), not by SIGPIPE (141). And the runner refuses a script without an end with
# its own message and exit code 2.
#
# Usage: bash closed_output.sh PATH_TO_paletki PATH_TO_paletki-script (on an X server of its own).
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_own_display

# A pipe whose reading end is closed before anything is written: made with a read-write
# open (which needs no partner), the write end kept, then the read-write end closed.
mkfifo "$WORK/closed-pipe"
exec {both}<>"$WORK/closed-pipe"
exec {CLOSED}>"$WORK/closed-pipe"
exec {both}<&-

# expect_code WHAT CODE COMMAND...: runs the command with stdout on the closed pipe.
expect_code() {
  local what=$1 code=$2 got=0
  shift 2
  (cd "$WORK" && exec "$@" >&"$CLOSED" 2>"$WORK/command.err") || got=$?
  [[ "$got" == "$code" ]] || e2e_fail "$what: exit code $got with stdout closed, expected $code"
}

expect_code "the game without a display" 1 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$PALETKI"
[[ $(wc -l <"$WORK/command.err") == 1 && $(cat "$WORK/command.err") == "paletki: cannot open a window on "* ]] ||
  e2e_fail "the game printed on stderr: $(cat -A "$WORK/command.err")"

printf 'press 0 Space\nbreak 100\n' >"$WORK/break.script"
expect_code "the runner after Ctrl-Break" 255 "$RUNNER" break.script
printf 'press 300 Space\n' >"$WORK/wait.script"
expect_code "the runner waiting for a key" 0 "$RUNNER" wait.script
expect_code "the runner on /dev/zero" 2 "$RUNNER" /dev/zero
grep -qx '/dev/zero: cannot read the script: it is larger than 64 MiB, far more than any script' \
  "$WORK/command.err" || e2e_fail "the runner said '$(cat "$WORK/command.err")' about /dev/zero"

# The game on a display, Ctrl-Break on the title screen: "^C" goes nowhere, the code stays.
e2e_expected_picture title 'snap 0 title.png'
(cd "$WORK" && exec "$PALETKI" >&"$CLOSED" 2>"$WORK/game.err") &
GAME_PID=$!
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
kill -INT "$GAME_PID"
e2e_wait_for_exit
[[ "$EXIT_CODE" == 255 ]] || e2e_fail "the game after Ctrl-Break: exit code $EXIT_CODE with stdout closed, expected 255"
echo "PASS"
