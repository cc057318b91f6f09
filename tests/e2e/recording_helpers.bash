# Helpers for the end-to-end tests of recordings, on top of helpers.bash: a game played with
# --record beside its pictures' hashes and the pictures themselves, and the runner's replay
# of the recording checked against them picture by picture.

# recording_start_game: the game in $WORK, recording into game.script, game.frames and
# game.pictures; sets GAME_PID and WINDOW.
recording_start_game() {
  e2e_start_game --record game.script --record-frames game.frames --record-pictures game.pictures
  e2e_find_window
}

# recording_check_replay SCRIPT FRAMES PICTURES EXIT_CODE WHAT: the runner replays SCRIPT,
# ends with EXIT_CODE, and its picture at every point where the host showed one (FRAMES)
# has the host's hash. Where it first differs the runner says so, and both pictures are
# kept in the build tree.
recording_check_replay() {
  local script=$1 frames=$2 pictures=$3 code=$4 what=$5 kept rc=0
  kept="$(dirname "$PALETKI")/$(basename "$0" .sh)-differences"
  rm -rf "$kept" && mkdir -p "$kept"
  (cd "$WORK" && "$RUNNER" --frames "$frames" --pictures "$pictures" --differences "$kept" "$script" \
    >"$WORK/replay.out" 2>"$WORK/replay.err") || rc=$?
  if [[ $rc == 4 ]]; then
    e2e_fail "the replay of $what differs from what the game showed: $(cat "$WORK/replay.err")"
  fi
  [[ $rc == "$code" ]] || e2e_fail "the replay of $what ended with $rc, the game with $code: $(cat "$WORK/replay.err")"
  rmdir "$kept" 2>/dev/null || true
  local shown
  shown=$(grep -c '^frame ' "$WORK/$frames" || true)
  echo "the replay of $what shows the game's $shown pictures"
}
