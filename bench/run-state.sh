#!/usr/bin/env bash
# bench/run-state.sh [desktop|page] [RUNS]: what keeping and restoring a whole game state
# costs in a rally, the groundwork of online play that predicts and corrects. Both by
# default.
#   desktop: the game in a process of its own on the virtual console, a state kept by fork()
#            (build/paletki-state-bench, bench/state/), in a rally of 30 ms frames: random
#            play's seed 3, which from 8 min 50 s on holds 29 s of them.
#   page:    the web version in Debian's Chromium, headless, its wasm memory in use copied
#            out and back at every frame of a rally (bench/web/state-copy.js), RUNS runs (5).
# Benchmarks, not tests: nothing fails on a slow machine; a run whose game went wrong after
# a restore (pictures not those of an uninterrupted run), or a fork or a wait that failed,
# ends the script with exit code 1.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-both}
runs=${2:-5}
build=${PALETKI_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [[ $which == desktop || $which == both ]]; then
  cmake --build "$build" -j8 --target paletki-state-bench >/dev/null
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$build/paletki-state-bench" --random-play 3 10 >"$work/rally.script"
  "$build/paletki-state-bench" --frame 30 "$work/rally.script"
fi

if [[ $which == page || $which == both ]]; then
  [[ $which == both ]] && echo
  tools/install-deps.sh --test --web >/dev/null
  cmake --build "$build" -j8 --target paletki-script >/dev/null
  tools/build-web.sh >/dev/null
  tools/install-browser-tools.sh "$build/browser-tests" >/dev/null
  NODE_PATH="$build/browser-tests/node_modules" PALETKI_WEB_SITE=build-web/site PALETKI_SCRIPT="$build/paletki-script" \
    node bench/web/state-copy.js "$runs"
fi
