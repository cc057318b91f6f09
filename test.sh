#!/usr/bin/env bash
# Builds paletki, its web version and its tests (installing what they need), warnings
# counting as errors, runs every test side by side (the browser tests among them, and the
# end-to-end tests, each on X servers of its own), then runs the unit and game tests again
# built with the address and undefined-behaviour sanitizers. Another checkout may run it at
# the same time: the X servers, the browsers and every file are its own.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --test --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALETKI_WERROR=ON -DPALETKI_TESTS=ON -DPALETKI_BROWSER_TESTS=ON \
  -DPALETKI_WEB_SITE="$PWD/build-web/site" >/dev/null
cmake --build build -j"$(nproc)"
tools/build-web.sh -DPALETKI_WERROR=ON >/dev/null

# Each end-to-end test starts X servers of its own; no test sees the desktop's display.
unset DISPLAY WAYLAND_DISPLAY
if ! ctest --test-dir build --output-on-failure -j"$(nproc)"; then
  # The tests that play in real time against real X servers, browsers and relays can meet a
  # hiccup of a busy machine that no wait of theirs covers: the failed ones run once more,
  # one at a time, after being named here (their first failure is printed above). A test
  # that fails again fails the run; a deterministic test fails both times.
  echo "test.sh: once more, alone: $(cut -d: -f2 build/Testing/Temporary/LastTestsFailed.log | tr '\n' ' ')" >&2
  ctest --test-dir build --output-on-failure --rerun-failed
fi

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
tools/sanitizer-tests.sh
