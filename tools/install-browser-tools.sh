#!/usr/bin/env bash
# tools/install-browser-tools.sh DIRECTORY: installs the DevTools client of the browser tests
# and the web figures (puppeteer-core, pinned in tests/web/package-lock.json) into
# DIRECTORY/node_modules with `npm ci`. It never downloads a browser: they drive Debian's.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
mkdir -p "$1"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$1"
cd "$1"
PUPPETEER_SKIP_DOWNLOAD=1 "${NPM:-npm}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
