# Starts a private Xvfb on the first free display number of a range and waits until it takes
# connections; sourced by test.sh, bench/run.sh and the end-to-end tests.
#
#   start_private_xvfb FIRST LAST [LOG]   sets PRIVATE_DISPLAY (":N") and PRIVATE_XVFB_PID
#   forget_private_xvfb                   after the server was killed: frees its display number

start_private_xvfb() {
  local first=$1 last=$2 log=${3:-/dev/null} n
  PRIVATE_DISPLAY=""
  for n in $(seq "$first" "$last"); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then PRIVATE_DISPLAY=":$n"; break; fi
  done
  if [[ -z "$PRIVATE_DISPLAY" ]]; then
    echo "no free X display number from $first to $last" >&2
    return 1
  fi
  Xvfb "$PRIVATE_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
  PRIVATE_XVFB_PID=$!
  local tries
  for tries in $(seq 1 300); do
    [[ -e /tmp/.X11-unix/X${PRIVATE_DISPLAY#:} ]] && return 0
    kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb $PRIVATE_DISPLAY did not start (see $log)" >&2
  return 1
}

# A killed server leaves its lock and socket behind.
forget_private_xvfb() {
  rm -f "/tmp/.X${PRIVATE_DISPLAY#:}-lock" "/tmp/.X11-unix/X${PRIVATE_DISPLAY#:}"
  PRIVATE_XVFB_PID=
}
