# Starts a private Xvfb and waits until it takes connections; sourced by test.sh,
# bench/run.sh and the end-to-end tests. The server picks a free display number itself
# (-displayfd) and reports it once it listens, so runs side by side never race for one.
#
#   start_private_xvfb [LOG [SCREEN]]  sets PRIVATE_DISPLAY (":N") and PRIVATE_XVFB_PID;
#                                      SCREEN is WIDTHxHEIGHTxDEPTH, 1280x1024x24 by default
#   forget_private_xvfb                after the server was killed: removes what it left behind

PRIVATE_XVFB_START_TIMEOUT=${PRIVATE_XVFB_START_TIMEOUT:-60}  # seconds

start_private_xvfb() {
  local log=${1:-/dev/null} screen=${2:-1280x1024x24} handover number= start_lock
  PRIVATE_DISPLAY=
  PRIVATE_XVFB_PID=
  # The number comes through a pipe of our own: the server writes it when it is ready.
  handover=$(mktemp -d) || return 1
  mkfifo "$handover/display"
  # Servers that start at the same moment can take the same number's sockets from each other
  # (seen as a client that reaches none, or a window manager that cannot open the display):
  # one server at a time looks for its number, machine-wide, until it listens.
  exec {start_lock}>>"${TMPDIR:-/tmp}/.paletki-xvfb-start.lock"
  flock -w "$PRIVATE_XVFB_START_TIMEOUT" "$start_lock" || true
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$handover/display" >"$log" 2>&1 {start_lock}>&- &
  PRIVATE_XVFB_PID=$!
  # A server that dies before it is ready closes the pipe: the read ends at once, empty.
  read -r -t "$PRIVATE_XVFB_START_TIMEOUT" number <"$handover/display" || true
  exec {start_lock}>&-
  rm -rf "$handover"
  if [[ ! "$number" =~ ^[0-9]+$ ]]; then
    kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
    echo "Xvfb did not start within ${PRIVATE_XVFB_START_TIMEOUT}s (see $log)" >&2
    PRIVATE_XVFB_PID=
    return 1
  fi
  PRIVATE_DISPLAY=":$number"
}

# A killed server leaves its socket file (and any lock) behind. The server binds an abstract
# socket of the same name too, which goes with the process: while one is bound, the number
# has a live server again and its files stay.
forget_private_xvfb() {
  local number=${PRIVATE_DISPLAY#:}
  if ! grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null; then
    rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
  fi
  PRIVATE_XVFB_PID=
}
