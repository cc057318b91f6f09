#!/usr/bin/env bash
# tools/build-game.sh [BUILD_DIRECTORY [CMAKE_OPTION]...]: builds the game, and all that
# `cmake --install` puts beside it, into BUILD_DIRECTORY (build/ by default); the options go
# to CMake. Nothing of the tests is configured: a player needs none of their packages. Used
# by play.sh and by the test of a fresh machine (tests/packaging/fresh_install.sh).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source_dir/build}
shift $(($# > 0 ? 1 : 0))
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" --target paletki
