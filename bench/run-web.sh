#!/usr/bin/env bash
# bench/run-web.sh [RUNS]: builds the web version and the runner, installs the browser tests'
# DevTools client, and prints the web version's figures in Debian's Chromium, headless
# (bench/web/figures.js; 5 runs unless RUNS says otherwise), beside their targets, and the
# picture's figures on common screens.
# Benchmarks, not tests: nothing fails on a slow machine; a run that fails its own sanity (a
# figure missing, no suspension during the disc grid, an animation faster than its pauses)
# is named, and the script exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test --web
build=${PALETKI_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target paletki-script paletki-bench >/dev/null
tools/build-web.sh >/dev/null
tools/install-browser-tools.sh "$build/browser-tests" >/dev/null
NODE_PATH="$build/browser-tests/node_modules" PALETKI_WEB_SITE=build-web/site PALETKI_SCRIPT="$build/paletki-script" \
  PALETKI_BENCH="$build/paletki-bench" node bench/web/figures.js "$@"
