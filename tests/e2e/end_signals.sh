#!/usr/bin/env bash
# Each signal that ends the game has an outcome of its own, on the title screen (waiting in
# a key read): SIGTERM and SIGHUP end it at once with exit code 0 and nothing printed, as
# closing its window does; SIGQUIT at once with 131 (128 + 3, the shell's code for a quit);
# SIGINT as Ctrl-Break, "^C" and 255 (ctrl_break_signal.sh tries it in more places). A
# SIGHUP ignored when the game started (nohup) stays ignored: the game goes on.
#
# Usage: bash end_signals.sh PATH_TO_paletki PATH_TO_paletki-script
source "$(dirname "$0")/helpers.bash"
e2e_setup "$@"
e2e_private_server 1280x1024x24

e2e_expected_picture title 'snap 0 title.png'
e2e_expected_picture menu $'press 100 Down\nsnap 200 menu.png'

# SIGNAL EXIT_CODE [LINE]: started from a script in the background, as here, the game gets
# SIGINT and SIGQUIT ignored by the shell, and must act on them all the same.
while read -r signal code text; do
  e2e_start_game
  e2e_find_window
  e2e_wait_for_picture "$WORK/title.png"
  kill -"$signal" "$GAME_PID"
  e2e_expect_exit "$code" "${text:+$text$'\n'}"
  echo "SIG$signal: exit code $code"
done <<'TABLE'
TERM 0
HUP 0
QUIT 131
INT 255 ^C
TABLE

# Under nohup: the hangup changes nothing, a key after it still moves the highlight.
(cd "$WORK" && exec nohup "$PALETKI" >"$WORK/game.out" 2>"$WORK/game.err" </dev/null) &
GAME_PID=$!
e2e_find_window
e2e_wait_for_picture "$WORK/title.png"
kill -HUP "$GAME_PID"
e2e_keys Down || e2e_fail "the game did not go on after a SIGHUP that nohup ignores"
e2e_wait_for_picture "$WORK/menu.png"
kill -TERM "$GAME_PID"
e2e_expect_exit 0 ""
echo "PASS"
