#!/usr/bin/env bash
# Builds the benchmarks and runs them in a real window on a private Xvfb; prints a table of
# figures beside their targets. Benchmarks, not tests: nothing fails on a slow machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
build=${PALETKI_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki-bench

display=""
for n in $(seq 141 190); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/tmp/paletki-bench-xvfb.log 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done
DISPLAY="$display" "$build/paletki-bench"
