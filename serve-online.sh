#!/usr/bin/env bash
# Starts paletki's online relay: ./serve-online.sh --port N [--bind ADDRESS | --lan] [--site FOLDER]
# (port 0: one the system picks; it prints its address). Node.js with Debian's node-ws,
# which tools/install-deps.sh --web installs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
exec node "$here/online/server/main.js" "$@"
