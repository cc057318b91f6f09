#!/usr/bin/env bash
# Builds paletki (installing what it needs) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target paletki
exec build/paletki
