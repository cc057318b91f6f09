#!/usr/bin/env bash
# Builds the benchmarks and runs them in a real window on a private Xvfb; prints a table of
# figures beside their targets. Benchmarks, not tests: nothing fails on a slow machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
build=${PALETKI_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki-bench

source tools/private-xvfb.bash
start_private_xvfb "$build/bench-xvfb.log"
trap 'kill $PRIVATE_XVFB_PID 2>/dev/null || true' EXIT
DISPLAY="$PRIVATE_DISPLAY" "$build/paletki-bench"
