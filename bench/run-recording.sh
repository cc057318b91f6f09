#!/usr/bin/env bash
# bench/run-recording.sh [RUNS]: what recording a game costs. The real build/paletki in a
# real window on a private Xvfb, with and without --record, RUNS times each (3 by default):
# its CPU share (process CPU time over wall time) on the title screen's key wait (10 s), in
# a rally of a match against the computer played with typical keys (a tap every 250 ms, a
# serve every 2 s; 20 s) and in the disc grid (2.5 s of its 3.3); the recording's bytes per minute of that
# play; and the runner's speed on a ten-minute recording (game time over wall time). Prints
# a table. A benchmark, not a test: nothing fails on a slow machine, but a run that goes
# wrong (the game gone, no recording, a recording the runner refuses) is reported and ends
# the benchmark with exit code 1.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
tools/install-deps.sh --test >/dev/null
build=${PALETKI_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki paletki-script >/dev/null
game=$PWD/$build/paletki
runner=$PWD/$build/paletki-script
work=$(mktemp -d)
source tools/private-xvfb.bash
# The end-to-end tests' look at the game's picture: the point marks and the disc grid.
WORK=$work
source tests/e2e/helpers.bash
source tests/e2e/match_helpers.bash
start_private_xvfb "$work/xvfb.log"
export DISPLAY=$PRIVATE_DISPLAY
pid=
cleanup() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
  kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
broken=0
ticks=$(getconf CLK_TCK)

broke() {
  echo "BROKEN: $*" >&2
  broken=1
}

# The process's CPU time so far, in clock ticks (user and system, all threads).
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}

# cpu_share SECONDS: the game's CPU time over SECONDS of wall time, while the caller's
# keys (a function named by $2, if any) play.
cpu_share() {
  local seconds=$1 play=${2:-} before after start end
  before=$(cpu_ticks)
  start=$(date +%s%N)
  if [[ -n "$play" ]]; then "$play" "$seconds"; else sleep "$seconds"; fi
  after=$(cpu_ticks)
  end=$(date +%s%N)
  awk -v t=$((after - before)) -v hz="$ticks" -v ns=$((end - start)) 'BEGIN { printf "%.4f", t / hz / (ns / 1e9) }'
}

start_game() {
  (cd "$work" && exec "$game" "$@" >"$work/game.out" 2>"$work/game.err") &
  pid=$!
  GAME_PID=$pid
  local deadline=$((SECONDS + 60))
  window=
  until [[ -n "$window" ]]; do
    kill -0 "$pid" 2>/dev/null || { broke "the game ended at its start: $(cat "$work/game.err")"; return 1; }
    ((SECONDS < deadline)) || { broke "no window"; return 1; }
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^paletki$' 2>/dev/null | head -n 1 || true)
    sleep 0.1
  done
  xdotool windowfocus --sync "$window"
  WINDOW=$window
  sleep 1
}

# Waits for the rally's point; one that runs long is ended with the paddles moved away.
wait_for_point() {
  local deadline=$((SECONDS + 60)) long=$((SECONDS + 10)) away=Up
  while :; do
    e2e_capture_picture "$work/seen.png"
    (($(match_marks left) + $(match_marks right) > 0)) && return 0
    ((SECONDS < deadline)) || { broke "no point"; return 1; }
    if ((SECONDS > long)); then
      xdotool key --delay 10 $away $away $away $away $away $away $away $away $away $away
      [[ $away == Up ]] && away=Down || away=Up
      long=$((SECONDS + 10))
    fi
    sleep 0.2
  done
}

keys() {
  xdotool key --delay 20 "$@"
}

# Typical play for SECONDS: a tap of Up or Down every 250 ms, and Enter every 2 s (the serve
# after each point; in a rally the game does nothing with it).
typical_play() {
  local until=$(($(date +%s%N) + $1 * 1000000000)) n=0 arrows=(Up Down)
  while (($(date +%s%N) < until)); do
    if ((n % 8 == 0)); then xdotool key Return; else xdotool key "${arrows[n % 2]}"; fi
    n=$((n + 1))
    sleep 0.25
  done
}

end_game() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# One run of one mode ("plain" or "record"): the figures as "title rally grid bytes_per_minute".
measure() {
  local mode=$1 options=() title rally grid size_before size_after bytes=0 start end
  [[ $mode == record ]] && options=(--record game.script)
  rm -f "$work/game.script"
  start_game "${options[@]}" || return 1
  title=$(cpu_share 10)
  # A match against the computer, "Poziom 3", played for 20 s.
  keys space Down Down Return
  sleep 0.5
  keys Down Down Down Return
  sleep 3
  keys Return
  size_before=$(stat -c %s "$work/game.script" 2>/dev/null || echo 0)
  start=$(date +%s%N)
  rally=$(cpu_share 20 typical_play)
  end=$(date +%s%N)
  size_after=$(stat -c %s "$work/game.script" 2>/dev/null || echo 0)
  end_game
  if [[ $mode == record ]]; then
    bytes=$(awk -v b=$((size_after - size_before)) -v ns=$((end - start)) 'BEGIN { printf "%.0f", b / (ns / 6e10) }')
    ((size_after > size_before)) || broke "no keys recorded in the rally"
    local status=0
    "$runner" "$work/game.script" >/dev/null 2>&1 || status=$?
    [[ $status == 0 ]] || broke "the runner refused the recording (exit code $status)"
  fi
  # The disc grid: a two-player match, a missed ball, Escape.
  start_game "${options[@]}" || return 1
  keys space Down Return
  sleep 3
  keys Return
  wait_for_point || return 1
  keys Escape
  sleep 0.2
  grid=$(cpu_share 2.5)
  kill -0 "$pid" 2>/dev/null || broke "the game ended during the disc grid"
  e2e_capture_picture "$work/seen.png"
  [[ $(e2e_pixels "$work/seen.png" 10,11) != "$MATCH_BLACK" ]] || broke "no disc grid while it was measured"
  end_game
  echo "$title $rally $grid $bytes"
}

declare -A figures
for ((run = 1; run <= runs; ++run)); do
  for mode in plain record; do
    echo "run $run, $mode..." >&2
    figures[$mode]+="$(measure "$mode")"$'\n'
  done
done

# The runner on ten minutes of game: matches one after another, a tap of w or s every
# 250 ms, Space, Down and Enter every 3 s (the next rally, or from the menu the next match:
# the keys never reach "KONIEC"). After the last key the game plays on to its next wait for
# a key, where the runner says how far it got.
awk 'BEGIN {
  print "format 1"; print "clock 10:00:00.000"
  for (t = 500; t < 600000; t += 250) {
    if (t % 3000 == 0) { print "key " t " 32"; print "key " t " 0 80"; print "key " t " 13" }
    else print "key " t " " ((t / 250) % 2 ? 119 : 115)
  }
}' >"$work/ten-minutes.script"
start=$(date +%s%N)
status=0
out=$("$runner" "$work/ten-minutes.script" 2>&1) || status=$?
end=$(date +%s%N)
gametime=0
[[ $out =~ ^waiting\ for\ a\ key\ at\ ([0-9]+)\ ms$ ]] && gametime=${BASH_REMATCH[1]}
[[ $status == 0 ]] && ((gametime >= 599750)) || broke "the ten-minute replay ended with $status: $out"

median() {
  sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
column() {
  printf '%s' "${figures[$1]}" | awk -v c="$2" 'NF { print $c }' | median
}
printf '| %-40s | %14s | %14s |\n' "figure (median of $runs)" "plain" "--record"
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..42})" "$(printf -- '-%.0s' {1..16})" "$(printf -- '-%.0s' {1..16})"
for row in "1 CPU, title screen's key wait (10 s)" "2 CPU, rally with typical keys (20 s)" "3 CPU, disc grid"; do
  read -r c name <<<"$row"
  awk -v n="$name" -v a="$(column plain "$c")" -v b="$(column record "$c")" \
    'BEGIN { printf "| %-40s | %12.2f %% | %12.2f %% |\n", n, a * 100, b * 100 }'
done
printf '| %-40s | %14s | %14s |\n' "recording, bytes per minute of that play" "-" "$(column record 4)"
awk -v ns=$((end - start)) -v bytes="$(stat -c %s "$work/ten-minutes.script")" -v game="$gametime" \
  'BEGIN { printf "runner: a recording of %.1f minutes (%d bytes) in %.2f s, %.0f times the game'"'"'s time\n", game / 60000, bytes, ns / 1e9, game / 1000 / (ns / 1e9) }'
exit "$broken"
