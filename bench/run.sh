#!/usr/bin/env bash
# bench/run.sh [live|web]: the benchmarks, both hosts unless one is named. The live host's:
# builds them and runs them in a real window on a private Xvfb. The web version's:
# bench/run-web.sh, in headless Chromium. Each prints a table of figures beside their
# targets. Benchmarks, not tests: nothing fails on a slow machine; but a run that fails its
# own sanity (a probe that failed, a figure missing or beyond reason) is named, the other
# figures are still taken, and the script exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
case "$which" in
  live | web | both) ;;
  *) echo "Usage: $0 [live|web]" >&2; exit 2 ;;
esac

broken=()
if [[ "$which" != web ]]; then
  tools/install-deps.sh --test
  build=${PALETKI_BUILD_DIR:-build}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target paletki-bench

  source tools/private-xvfb.bash
  start_private_xvfb "$build/bench-xvfb.log"
  trap 'kill $PRIVATE_XVFB_PID 2>/dev/null || true' EXIT
  DISPLAY="$PRIVATE_DISPLAY" "$build/paletki-bench" || broken+=("the live host's figures")
  kill "$PRIVATE_XVFB_PID" 2>/dev/null || true

  # The picture on common screens, each a private Xvfb of its size.
  echo
  header=--header
  for screen in 1366x768 1280x800 1920x1080 2560x1440 3840x2160; do
    start_private_xvfb "$build/bench-xvfb.log" "${screen}x24"
    DISPLAY="$PRIVATE_DISPLAY" "$build/paletki-bench" screen $header || broken+=("the picture on $screen")
    kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
    header=
  done
fi
if [[ "$which" != live ]]; then
  [[ "$which" == both ]] && echo
  bench/run-web.sh || broken+=("the web version's figures")
fi
if ((${#broken[@]} > 0)); then
  echo >&2
  echo "BROKEN: these runs failed their own sanity (see above); their figures do not count:" >&2
  printf '  %s\n' "${broken[@]}" >&2
  exit 1
fi
