#!/usr/bin/env bash
# Builds paletki (installing what it needs) and starts the game; arguments go to the game
# (./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build-game.sh build
exec build/paletki "$@"
