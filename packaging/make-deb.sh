#!/usr/bin/env bash
# Builds the Debian package in one command: installs what building needs, configures a
# release build without the tests in build-deb/, builds it and lets CPack make
# build-deb/paletki_VERSION_ARCH.deb (install it with: apt install ./build-deb/paletki_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DPALETKI_TESTS=OFF >/dev/null
cmake --build build-deb -j"$(nproc)" --target package
ls build-deb/paletki_*.deb
