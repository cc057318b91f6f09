#!/usr/bin/env bash
# Builds paletki, its web version and its tests (installing what they need), warnings
# counting as errors, starts a private X server for the end-to-end tests, runs every test
# (the browser tests among them), then runs the unit and game tests again built with the
# address and undefined-behaviour sanitizers. Another checkout may run it at the same time:
# the X server, the browsers and every file are its own.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALETKI_WERROR=ON -DPALETKI_TESTS=ON -DPALETKI_BROWSER_TESTS=ON \
  -DPALETKI_WEB_SITE="$PWD/build-web/site" >/dev/null
cmake --build build -j"$(nproc)"
tools/build-web.sh -DPALETKI_WERROR=ON >/dev/null

# A private X server, so the end-to-end tests see a real display whatever the desktop has.
source tools/private-xvfb.bash
start_private_xvfb build/xvfb.log
trap 'kill $PRIVATE_XVFB_PID 2>/dev/null || true' EXIT
export DISPLAY="$PRIVATE_DISPLAY"

ctest --test-dir build --output-on-failure -j"$(nproc)"

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
tools/sanitizer-tests.sh
