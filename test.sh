#!/usr/bin/env bash
# Builds paletki and its tests (installing what they need), starts a private X server for
# the end-to-end tests, runs every test, then runs the unit and game tests again built with
# the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

# A private X server, so the end-to-end tests see a real display whatever the desktop has.
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/tmp/paletki-xvfb.log 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.1
done
export DISPLAY="$display"

ctest --test-dir build --output-on-failure -j"$(nproc)"

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
tools/sanitizer-tests.sh
