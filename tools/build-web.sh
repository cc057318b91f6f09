#!/usr/bin/env bash
# Builds the web version into build-web/site/ with Emscripten (installed by
# tools/install-deps.sh --web); arguments go to CMake. Used by play-web.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc runs its optimiser under Node.js, which finds its JavaScript parser here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-web -j"$(nproc)"
