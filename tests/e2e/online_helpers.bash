# Helpers for the end-to-end tests of online play, on top of helpers.bash: the relay
# (./serve-online.sh) on a port the system picks, and games of their own besides the one
# e2e_start_game starts, each found by its process, its window's title read.

# online_start_relay [--site FOLDER]: starts the relay; sets RELAY_BASE (http://127.0.0.1:PORT)
# and RELAY_PID. It is ended with the test.
online_start_relay() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  command -v node >/dev/null || e2e_fail "node is missing (tools/install-deps.sh --web installs it and node-ws)"
  "$(dirname "${BASH_SOURCE[0]}")/../../serve-online.sh" --port 0 "$@" >"$WORK/relay.out" 2>"$WORK/relay.err" &
  RELAY_PID=$!
  E2E_SERVER_PIDS+=("$RELAY_PID")
  RELAY_BASE=
  until [[ -n "$RELAY_BASE" ]]; do
    kill -0 "$RELAY_PID" 2>/dev/null || e2e_fail "the relay ended: $(cat "$WORK/relay.err")"
    ((SECONDS < deadline)) || e2e_fail "the relay did not listen within ${E2E_TIMEOUT}s"
    RELAY_BASE=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$WORK/relay.out" 2>/dev/null | head -n 1 || true)
    [[ -n "$RELAY_BASE" ]] || sleep 0.05
  done
}

# online_start_player NAME ARGUMENT...: another game, in $WORK, its output in NAME.out and
# NAME.err; its process in NAME_PID (ended with the test, by SIGTERM: it leaves its room).
online_start_player() {
  local name=$1
  shift
  (cd "$WORK" && exec "$PALETKI" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err") &
  printf -v "${name}_PID" '%s' "$!"
  E2E_SERVER_PIDS+=("$!")
}

# online_wait_for_line FILE TEXT WHAT: polls until FILE holds a line with TEXT.
online_wait_for_line() {
  local file=$1 text=$2 what=$3 deadline=$((SECONDS + ${4:-$E2E_TIMEOUT}))
  until grep -qF -- "$text" "$file" 2>/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "$what: no '$text' in $(basename "$file"): $(cat "$file" 2>/dev/null)"
    sleep 0.1
  done
}

# online_window PID: the game's window (its title changes with the room).
online_window() {
  local pid=$1 deadline=$((SECONDS + E2E_TIMEOUT)) window=
  until [[ -n "$window" ]]; do
    kill -0 "$pid" 2>/dev/null || e2e_fail "the game $pid ended before its window appeared"
    ((SECONDS < deadline)) || e2e_fail "no window of the game $pid after ${E2E_TIMEOUT}s"
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Paletki' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] || sleep 0.1
  done
  echo "$window"
}

# online_wait_for_title WINDOW TEXT: polls until the window's title holds TEXT.
online_wait_for_title() {
  local window=$1 text=$2 deadline=$((SECONDS + E2E_TIMEOUT)) title=
  until [[ "$title" == *"$text"* ]]; do
    ((SECONDS < deadline)) || e2e_fail "the window's title '$title' never held '$text'"
    title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    [[ "$title" == *"$text"* ]] || sleep 0.1
  done
}

# online_wait_for_exit PID CODE WHAT: waits for that game to end with that exit code.
online_wait_for_exit() {
  local pid=$1 code=$2 what=$3 deadline=$((SECONDS + E2E_TIMEOUT)) status=0
  while kill -0 "$pid" 2>/dev/null && [[ $(ps -o stat= -p "$pid" 2>/dev/null) != Z* ]]; do
    ((SECONDS < deadline)) || e2e_fail "$what did not end within ${E2E_TIMEOUT}s"
    sleep 0.05
  done
  wait "$pid" || status=$?
  [[ "$status" == "$code" ]] || e2e_fail "$what ended with exit code $status, expected $code"
}
